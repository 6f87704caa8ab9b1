// The app's pause path: several sources may hold it; components hear the
// edges only; a paused frame moves real time and the systems' real-time step
// but nothing of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

using namespace sph;

namespace {

class PauseRecorder : public Component {
 public:
  std::vector<std::string> calls;
  int updates = 0;
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
};

class RealClock final : public EngineSystem {
 public:
  double real = 0;
  int updates = 0;
  void RealTimeUpdate(double s) override { real += s; }
  void Update(float) override { ++updates; }
};

TEST(EnginePause, SourcesHoldThePauseAndComponentsHearOnlyEdges) {
  Engine engine;
  auto* rec = engine.CreateObject("r")->AddComponent<PauseRecorder>();
  engine.Frame(0.1);

  engine.SetApplicationPaused(true, PauseSource::FULL_SCREEN_AD);
  engine.SetApplicationPaused(true, PauseSource::HOST);      // the window minimised during the ad
  engine.SetApplicationPaused(false, PauseSource::HOST);     // restored: the ad still covers the game
  EXPECT_TRUE(engine.IsApplicationPaused());
  EXPECT_TRUE(engine.IsPausedBy(PauseSource::FULL_SCREEN_AD));
  engine.SetApplicationPaused(false, PauseSource::FULL_SCREEN_AD);
  engine.SetApplicationPaused(false, PauseSource::FULL_SCREEN_AD);  // repeated: nothing more
  EXPECT_FALSE(engine.IsApplicationPaused());
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST(EnginePause, PausedFramesAdvanceOnlyRealTime) {
  Engine engine;
  auto* clock = engine.AddSystem<RealClock>();
  auto* rec = engine.CreateObject("r")->AddComponent<PauseRecorder>();
  engine.RunFrames(2, 0.5);
  const int updates = rec->updates;
  const double gameTime = engine.Clock().time;
  const uint64_t frames = engine.Clock().frameCount;

  engine.SetApplicationPaused(true);
  engine.RunFrames(4, 0.5);
  EXPECT_EQ(rec->updates, updates);
  EXPECT_EQ(engine.Clock().time, gameTime);
  EXPECT_EQ(engine.Clock().frameCount, frames);
  EXPECT_EQ(clock->updates, 2);
  EXPECT_DOUBLE_EQ(clock->real, 3.0);
  EXPECT_DOUBLE_EQ(engine.Clock().realtimeSinceStartup, 3.0);

  engine.SetApplicationPaused(false);
  engine.Frame(0.5);
  EXPECT_EQ(rec->updates, updates + 1);
}

}  // namespace
