#pragma once
// A gem on the course: touched by an object tagged "Player", it sinks by 0.5,
// leaves a sparkle (removed 2 s later) and is gone.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

class AnimationScript : public sph::Component {
 public:
  static constexpr float SINK = 0.5f;             // scene units
  static constexpr float SPARKLE_SECONDS = 2.0f;  // game seconds

  sph::Ref<sph::GameObject> art2d;
  sph::Ref<sph::GameObject> gem_art;
  sph::Prefab Gem_particle;  // the sparkle

  void OnTriggerEnter(sph::GameObject& other) override;
};
