#pragma once
// A fresh engine with every scene registered and "FollowScene" loaded from
// an in-memory settings store, stepped until every Awake and Start has run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene3d/SplineFollower.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/ui/UiTester.h"
#include "scenes/SceneRegistry.h"

namespace follow_test {

class FollowSceneFixture : public ::testing::Test {
 protected:
  // Settings written before the scene loads. The guide counts as seen
  // unless "guide" is among them.
  void Load(const std::vector<std::pair<std::string, int>>& settings = {}, int frames = 3) {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("guide", 1);
    for (const auto& [key, value] : settings) sph::Prefs::SetInt(key, value);
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow("FollowScene");
    engine.RunFrames(frames, DT);
  }
  void Seconds(double s) { engine.RunFor(s, DT); }
  static bool Shown(const std::string& name) {
    sph::GameObject* o = sph::UiTester::FindControl(name);
    return o && o->activeInHierarchy();
  }
  std::string Scene() { return engine.ActiveScene().name(); }

  static constexpr double DT = 1.0 / 60.0;
  sph::Engine engine;
  sph::LogCapture log;
};

}  // namespace follow_test
