/*
 * Checks how a ball is led along a course by z alone, how a WayPoint list gets its entries, and
 * how star counts turn into results. Course builds a small object tree with a controller wired to
 * a point list, and the parameterised cases feed it point depths, a starting index and a ball
 * depth. GetNextWayPoint both returns a position and moves targetWayPointIndex, so each case
 * checks the two together. The remaining tests cover a course without points, the filling that
 * happens once a frame has run, and the thresholds for stars.
 */
#include "level/WayPoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/WayPointContro.h"
#include "platform/Engine.h"

namespace {

struct Case {
  const char* name;
  std::vector<float> pointZ;  // waypoints at (i, 2, z): x differs per point
  float ballZ;
  int indexBefore;
  float targetZ;  // z of the returned point
  // Not simply the index of the returned point: with four points, a ball past the last one gets
  // the point at index 3 but leaves 2 here, so the next call starts one before the end and finds
  // the last point again.
  int indexAfter;
};

class WayPointTest : public ::testing::Test {
 protected:
  sph::Engine engine;

  WayPointContro* Course(const std::vector<float>& zs) {
    sph::GameObject* root = sph::CreateObject("course");
    auto* contro = root->AddComponent<WayPointContro>();
    auto* list = sph::CreateObject("wayPoints", root->transform())->AddComponent<WayPoint>();
    // The list is an optional, so it has to be set before points can be pushed into it.
    list->waypoints.emplace();
    for (size_t i = 0; i < zs.size(); ++i) {
      sph::GameObject* p = sph::CreateObject("p" + std::to_string(i), list->transform());
      p->transform()->SetPosition({static_cast<float>(i), 2.0f, zs[i]});
      list->waypoints->push_back(p);
    }
    contro->waypoint = list;
    return contro;
  }
};

class NextWayPointTest : public WayPointTest, public ::testing::WithParamInterface<Case> {};

TEST_P(NextWayPointTest, ComparesZOnly) {
  const Case& c = GetParam();
  WayPointContro* contro = Course(c.pointZ);
  contro->targetWayPointIndex = c.indexBefore;
  // The ball sits at x -4 and y 7, at least 4 units from the points on x and 5 on y. A full 3D
  // distance would therefore not count a point 0.99 ahead in z as reached, which the 9.01 case
  // expects.
  glm::vec3 target = contro->GetNextWayPoint({-4.0f, 7.0f, c.ballZ});
  EXPECT_EQ(target.z, c.targetZ);
  EXPECT_EQ(target.y, 2.0f);  // the point's own position comes back whole
  EXPECT_EQ(contro->targetWayPointIndex, c.indexAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NextWayPointTest,
    ::testing::Values(Case{"StartOnFirstPointTakesTheSecond", {0, 10, 20, 30}, 0.0f, 0, 10, 1},
                      Case{"ExactlyOneUnitBeforeIsNotReached", {0, 10, 20, 30}, 9.0f, 1, 10, 1},
                      Case{"JustUnderOneUnitIsReached", {0, 10, 20, 30}, 9.01f, 1, 20, 2},
                      Case{"SeveralPassedInOneCall", {0, 10, 20, 30}, 25.0f, 1, 30, 3},
                      Case{"PastTheLastRestsAtCountMinusTwo", {0, 10, 20, 30}, 29.5f, 3, 30, 2},
                      Case{"KeepsReturningTheLast", {0, 10, 20, 30}, 80.0f, 2, 30, 2},
                      // An unset point left at z 0 lies behind the ball and is skipped.
                      Case{"PointBehindTheBallIsSkipped", {0, 44.25f, 0, 132.75f}, 44.0f, 1, 132.75f, 3},
                      Case{"OnePointListRestsOnIt", {5}, 6.0f, 0, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayPointTest, WithoutPointsTheBallStandsStill) {
  sph::GameObject* root = sph::CreateObject("course");
  auto* contro = root->AddComponent<WayPointContro>();
  const glm::vec3 ball{1.0f, 2.0f, 3.0f};
  // Without a list the ball's own position comes back, and line by line the same holds below for a
  // list that is set but has no entries.
  EXPECT_EQ(contro->GetNextWayPoint(ball), ball);
  contro->waypoint = sph::CreateObject("wayPoints", root->transform())->AddComponent<WayPoint>();
  contro->waypoint->waypoints.emplace();
  EXPECT_EQ(contro->GetNextWayPoint(ball), ball);
}

TEST_F(WayPointTest, StartFillsAnAbsentListFromChildrenAndKeepsASetOne) {
  sph::GameObject* absent = sph::CreateObject("absent");
  sph::GameObject* a = sph::CreateObject("a", absent->transform());
  sph::GameObject* b = sph::CreateObject("b", absent->transform());
  auto* filled = absent->AddComponent<WayPoint>();
  sph::GameObject* set = sph::CreateObject("set");
  sph::CreateObject("c", set->transform());
  auto* kept = set->AddComponent<WayPoint>();
  kept->waypoints.emplace();  // set, with no entries
  auto* contro = set->AddComponent<WayPointContro>();
  // Filling happens while the engine runs, so one frame is needed before the lists can be checked.
  // The set object has a child too, which shows that a list with a value stays as it is even when
  // it holds nothing.
  engine.RunFrames(1, 0.02);
  ASSERT_TRUE(filled->waypoints.has_value());
  ASSERT_EQ(filled->waypoints->size(), 2u);
  EXPECT_EQ((*filled->waypoints)[0].Get(), a);
  EXPECT_EQ((*filled->waypoints)[1].Get(), b);
  EXPECT_TRUE(kept->waypoints->empty());
  EXPECT_EQ(WayPointContro::instance.Get(), contro);
}

TEST_F(WayPointTest, StarListIsReachedByAnyOneEntry) {
  auto* contro = sph::CreateObject("course")->AddComponent<WayPointContro>();
  contro->leftStar = {10, 50};
  contro->middleStar = {40, 30};
  contro->rightStar = {};
  // One entry at or below the count is enough, in whatever order the entries stand: 30 passes the
  // 10 on the left and equals the 30 in the middle. An empty list gives no star. With 9, which is
  // under each entry, the earlier results are cleared.
  contro->EvaluateStars(30);
  EXPECT_EQ(contro->starResult, (std::array<bool, 3>{true, true, false}));
  contro->EvaluateStars(9);
  EXPECT_EQ(contro->starResult, (std::array<bool, 3>{false, false, false}));
}

}  // namespace
