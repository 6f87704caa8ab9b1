#pragma once
// Every scene of the game, registered by name in one place. The app starts
// in FIRST_SCENE, or where the first-level experiment sends the install
// (FirstLevel::FirstScene).
#include <array>
#include <string_view>

namespace sph {
class Engine;
}

class SceneRegistry {
 public:
  static constexpr const char* FIRST_SCENE = "FollowScene";
  // Every scene RegisterAll registers.
  static constexpr std::array<std::string_view, 3> NAMES = {"FollowScene", "MainScene", "SecondScene"};
  static bool Has(std::string_view name) {
    for (std::string_view n : NAMES)
      if (n == name) return true;
    return false;
  }
  static void RegisterAll(sph::Engine& engine);
};
