#pragma once
// The game clock, read by game code as Time::deltaTime() and friends.
// Values come from the current Engine; with none, they read as zero.
#include <cstdint>

namespace sph {

struct TimeState {
  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  float fixedDeltaTime = 0.02f;    // seconds of one physics step
  float timeScale = 1.0f;          // 0 freezes game time
  float maximumDeltaTime = 1.0f / 3.0f;  // cap of scaled frame time fed to physics
  double time = 0.0;               // game seconds since start (scaled)
  double unscaledTime = 0.0;       // real seconds since start, in frame steps
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  uint64_t frameCount = 0;         // frames begun so far
  bool inFixedTimeStep = false;
};

class Time {
 public:
  // Inside a physics step deltaTime() answers the fixed step, as components expect.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values clamp to 0
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static double fixedTime();
  static uint64_t frameCount();
  static bool inFixedTimeStep();

  static TimeState* State();  // the current engine's clock, or nullptr
};

}  // namespace sph
