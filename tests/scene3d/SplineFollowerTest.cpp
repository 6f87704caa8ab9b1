// The path follower: distance covered, restart and clip range, wrap modes and
// their events, and what it leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"

using namespace sph;

namespace {

constexpr double DT = 0.02;  // seconds per frame, exact multiples of the physics step

class FollowerTest : public testing::Test {
 protected:
  // An open path 100 units long along +z, from z = 0.
  FollowerTest() {
    path = CreateObject("path")->AddComponent<SplineComputer>(
        std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 40}, {0, 0, 100}});
    ball = CreateObject("ball");
    follower = ball->AddComponent<SplineFollower>();
    follower->onEndReached = [this] { ++ends; };
    follower->onBeginningReached = [this] { ++beginnings; };
    follower->SetSpline(path);
  }
  float Z() const { return ball->transform()->Position().z; }

  Engine engine;
  SplineComputer* path;
  GameObject* ball;
  SplineFollower* follower;
  int ends = 0;
  int beginnings = 0;
};

TEST_F(FollowerTest, CoversSpeedTimesGameTime) {
  follower->followSpeed = 9.0f;
  engine.RunFrames(50, DT);  // 1 s
  EXPECT_NEAR(follower->distance(), 9.0f, 1e-3f);
  EXPECT_NEAR(Z(), 9.0f, 1e-3f);
  Time::SetTimeScale(0.5f);
  engine.RunFrames(50, DT);
  EXPECT_NEAR(Z(), 13.5f, 1e-3f);
  Time::SetTimeScale(0.0f);
  engine.RunFrames(10, DT);
  EXPECT_NEAR(Z(), 13.5f, 1e-3f);
}

TEST_F(FollowerTest, KeepsUnitSpeedOnACurveAndTurnsWithIt) {
  path->SetPoints({{0, 0, 0}, {0, 0, 20}, {20, 0, 40}, {20, 0, 80}}, false);
  follower->followSpeed = 10.0f;
  follower->Restart();
  glm::vec3 last = ball->transform()->Position();
  float travelled = 0.0f;
  for (int i = 0; i < 300; ++i) {  // 6 s: 60 units, through the bend
    engine.Frame(DT);
    glm::vec3 now = ball->transform()->Position();
    travelled += glm::distance(last, now);
    last = now;
  }
  EXPECT_NEAR(follower->distance(), 60.0f, 1e-2f);
  EXPECT_NEAR(travelled, 60.0f, 0.05f);  // the chord sum of small steps is the distance
  EXPECT_NEAR(glm::dot(ball->transform()->Forward(), follower->Sample().tangent), 1.0f, 1e-4f);
}

TEST_F(FollowerTest, RestartAndClipRangePlaceAtOnce) {
  follower->Restart(0.5);
  EXPECT_NEAR(Z(), 50.0f, 1e-3f);
  follower->RestartAtDistance(25.0f);
  EXPECT_NEAR(Z(), 25.0f, 1e-3f);
  // Restart at the start, then clip: the run starts at the clip's start.
  follower->Restart(0.0);
  follower->SetClipRange(0.1, 1.0);
  EXPECT_NEAR(follower->percent(), 0.1, 1e-9);
  EXPECT_NEAR(Z(), 10.0f, 1e-3f);
  follower->Restart(0.0);  // a restart below the range is clamped into it
  EXPECT_NEAR(Z(), 10.0f, 1e-3f);
  follower->SetClipRange(0.9, 0.2);  // reversed: taken as 0.2..0.9
  EXPECT_DOUBLE_EQ(follower->clipFrom(), 0.2);
  EXPECT_DOUBLE_EQ(follower->clipTo(), 0.9);
  EXPECT_NEAR(Z(), 20.0f, 1e-3f);
}

TEST_F(FollowerTest, WrapModesAtTheEndOfTheClipRange) {
  struct Case {
    SplineFollower::WrapMode mode;
    float speed;
    float z;  // after 2 s from z = 20 with the range 10..90
    int ends, beginnings;
  } cases[] = {
      {SplineFollower::WrapMode::STOP, 40, 90, 1, 0},       // arrives at 1.75 s, told once
      {SplineFollower::WrapMode::LOOP, 40, 20, 1, 0},       // 80 units: one lap back to 20
      {SplineFollower::WrapMode::LOOP, 50, 40, 1, 0},       // 100 units: lap + 20
      {SplineFollower::WrapMode::PING_PONG, 40, 80, 1, 0},  // 70 up to 90, then 10 back
      {SplineFollower::WrapMode::STOP, -10, 10, 0, 1},      // backward to the start of the range
      {SplineFollower::WrapMode::LOOP, -10, 80, 0, 1},      // 20 back: 10, then from 90 to 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " speed " << c.speed);
    ends = beginnings = 0;
    follower->wrapMode = c.mode;
    follower->SetClipRange(0.1, 0.9);
    follower->Restart(0.2);
    follower->followSpeed = c.speed;
    engine.RunFrames(100, DT);
    EXPECT_NEAR(Z(), c.z, 1e-2f);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(beginnings, c.beginnings);
  }
}

TEST_F(FollowerTest, LeavesTheObjectAloneWhenToldTo) {
  follower->followSpeed = 10.0f;
  ball->transform()->SetEulerAngles({0, 0, 30});
  follower->followRotation = false;
  engine.RunFrames(50, DT);
  EXPECT_NEAR(Z(), 10.0f, 1e-3f);
  EXPECT_NEAR(ball->transform()->EulerAngles().z, 30.0f, 1e-3f);  // position only

  follower->follow = false;
  ball->transform()->SetPosition({5, 0, 0});  // other code moves it
  engine.RunFrames(10, DT);
  EXPECT_NEAR(ball->transform()->Position().x, 5.0f, 0);
  EXPECT_NEAR(follower->distance(), 10.0f, 1e-3f);

  follower->follow = true;
  DestroyImmediate(path->gameObject());  // the path goes: the follower stands still
  engine.RunFrames(10, DT);
  EXPECT_EQ(follower->spline(), nullptr);
  EXPECT_NEAR(ball->transform()->Position().x, 5.0f, 0);
}

TEST_F(FollowerTest, AttachingAnotherPathKeepsThePercent) {
  follower->Restart(0.25);
  GameObject* other = CreateObject("other");
  other->transform()->SetPosition({100, 0, 0});
  follower->SetSpline(other->AddComponent<SplineComputer>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 20}}));
  glm::vec3 p = ball->transform()->Position();
  EXPECT_NEAR(p.x, 100.0f, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  other->transform()->SetPosition({-100, 0, 0});  // a moved path takes the follower with it
  engine.Frame(DT);
  EXPECT_NEAR(ball->transform()->Position().x, -100.0f, 1e-3f);
}

}  // namespace
