// The lane an autopilot steers for on a spline track, asked frame after
// frame while the balls, the track and its points change in between.
#include <gtest/gtest.h>

#include <vector>

#include "app/TrackLane.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/scene3d/SplineComputer.h"

using namespace sph;
using sph_app::TrackLane;

namespace {

struct Track {
  Engine engine;
  SplineComputer* spline = nullptr;
  GameObject* player = nullptr;
  GameObject* balls = nullptr;
  GameObject* ball = nullptr;
  Track() {
    GameObject* path = CreateObject("path");
    spline = path->AddComponent<SplineComputer>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    player = CreateObject("player");
    balls = CreateObject("EnemyList");
    ball = CreateObject("ball", balls->transform());
    ball->SetTag("4");
    ball->SetLayer(Layers::ENEMY);
    ball->transform()->SetPosition({3, 0, 20});
  }
  float Choose() const { return TrackLane::Choose(*spline, *player, "4", balls, {}, 7.0f); }
};

TEST(TrackLaneTest, FollowsABallThatMovesAndATrackThatMovesOrBends) {
  Track t;
  EXPECT_FLOAT_EQ(t.Choose(), 3.0f);
  EXPECT_FLOAT_EQ(t.Choose(), 3.0f);  // asked again, nothing moved
  t.ball->transform()->SetPosition({-2, 0, 20});
  EXPECT_FLOAT_EQ(t.Choose(), -2.0f);
  t.spline->transform()->SetPosition({1, 0, 0});  // the whole track moved right
  EXPECT_FLOAT_EQ(t.Choose(), -3.0f);
  t.spline->SetPoints({{-4, 0, 0}, {-4, 0, 200}});  // its points moved left
  EXPECT_FLOAT_EQ(t.Choose(), 1.0f);
  t.balls->transform()->SetPosition({0, 0, 5});  // the ball's parent moved it
  EXPECT_FLOAT_EQ(t.Choose(), 1.0f);
  t.balls->transform()->SetPosition({2, 0, 0});
  EXPECT_FLOAT_EQ(t.Choose(), 3.0f);
}

}  // namespace
