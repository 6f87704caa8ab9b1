#pragma once
// Opens one of the game's scenes as it stands after its first frames, from a
// fresh in-memory settings store at stored level 2 (so "MainScene" stays the
// runner instead of handing over to the first level's scene).
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "scenes/SceneRegistry.h"

namespace test_support {

inline void OpenSceneAtLevel2(sph::Engine& engine, std::string_view scene) {
  sph::Log::SetEcho(false);
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", 2);
  SceneRegistry::RegisterAll(engine);
  engine.LoadSceneNow(std::string(scene));
  engine.RunFrames(3, 1.0 / 60.0);
}

}  // namespace test_support
