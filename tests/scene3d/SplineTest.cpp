// Paths: arc length, queries at a distance, end rules, projection, bad input,
// and the holder component's world space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/scene3d/SplineComputer.h"

using namespace sph;

namespace {

constexpr float PI = 3.14159265f;

std::vector<glm::vec3> Circle(float radius, int n) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});  // starts at +z, runs toward +x
  }
  return pts;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(SplineTest, StraightPathIsMeasuredByLengthNotBySpacingOfPoints) {
  // Unevenly spaced points on a line: a curve parameter would put the midpoint
  // of the second segment at z = 5.5; arc length puts distance 5 at z = 5.
  Spline s({{0, 0, 0}, {0, 0, 1}, {0, 0, 10}});
  EXPECT_NEAR(s.Length(), 10.0f, 1e-3f);
  struct Case {
    float distance;
    float z;
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {5, 5}, {9.99f, 9.99f}, {10, 10}, {12, 10}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(s.PositionAtDistance(c.distance), {0, 0, c.z}, 1e-3f);
    ExpectNear(s.TangentAtDistance(c.distance), {0, 0, 1}, 1e-4f);
  }
}

TEST(SplineTest, CurvedPathKeepsUnitSpeedAndStaysOnTheCircle) {
  const float r = 10.0f;
  Spline s(Circle(r, 8), true);
  EXPECT_NEAR(s.Length(), 2.0f * PI * r, 0.02f * 2.0f * PI * r);
  const float L = s.Length();
  for (int i = 0; i < 40; ++i) {
    float d = L * static_cast<float>(i) / 40.0f;
    SCOPED_TRACE(d);
    glm::vec3 p = s.PositionAtDistance(d);
    EXPECT_NEAR(glm::length(p), r, 0.01f * r);  // a Catmull-Rom curve sags a little between points
    // Equal steps of distance are equal steps along the curve.
    EXPECT_NEAR(glm::distance(p, s.PositionAtDistance(d + 0.01f)), 0.01f, 2e-4f);
    // Roughly where an exact circle puts that distance (the angle is d / r).
    float a = 2.0f * PI * d / L;
    ExpectNear(p, {r * std::sin(a), 0, r * std::cos(a)}, 0.1f);
    // Tangent is the direction of travel and lies in the circle's plane.
    glm::vec3 t = s.TangentAtDistance(d);
    EXPECT_NEAR(glm::dot(t, glm::normalize(p)), 0.0f, 0.05f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
  }
  // The loop closes smoothly: positions and tangents match across the seam.
  ExpectNear(s.PositionAtDistance(L - 1e-3f), s.PositionAtDistance(0.0f), 2e-3f);
  ExpectNear(s.TangentAtDistance(L - 1e-3f), s.TangentAtDistance(1e-3f), 1e-3f);
}

TEST(SplineTest, EndRulesWrapBounceOrClamp) {
  Spline open({{0, 0, 0}, {0, 0, 10}});
  Spline closed(Circle(5.0f, 6), true);
  const float L = closed.Length();
  struct Case {
    const Spline* s;
    float distance;
    EndOfPath end;
    float expected;
  } cases[] = {
      {&open, 13, EndOfPath::STOP, 10},       {&open, -2, EndOfPath::STOP, 0},
      {&open, 13, EndOfPath::LOOP, 3},        {&open, -2, EndOfPath::LOOP, 8},
      {&open, 13, EndOfPath::REVERSE, 7},     {&open, 23, EndOfPath::REVERSE, 3},
      {&open, -2, EndOfPath::REVERSE, 2},     {&closed, L + 1, closed.DefaultEnd(), 1},
      {&closed, -1, closed.DefaultEnd(), L - 1}, {&open, 13, open.DefaultEnd(), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " rule " << static_cast<int>(c.end));
    SplineSample got = c.s->Sample(c.distance, c.end);
    EXPECT_NEAR(got.distance, c.expected, 1e-3f);
    ExpectNear(got.position, c.s->PositionAtDistance(c.expected, EndOfPath::STOP), 1e-3f);
  }
}

TEST(SplineTest, RotationLooksAlongThePathWithUpKept) {
  // The yaw of the rotation at a distance is what path-aligned decorations copy.
  struct Case {
    glm::vec3 to;
    float yaw;
  } cases[] = {{{0, 0, 10}, 0}, {{10, 0, 0}, 90}, {{0, 0, -10}, 180}, {{-10, 0, 0}, 270}, {{10, 0, 10}, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    Spline s({{0, 0, 0}, c.to});
    glm::quat q = s.RotationAtDistance(4.0f);
    EXPECT_NEAR(QuatToEuler(q).y, c.yaw, 1e-2f);
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.to), 1e-5f);
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-5f);
  }
  // Straight up: forward still follows the path, no NaN.
  glm::quat up = Spline({{0, 0, 0}, {0, 10, 0}}).RotationAtDistance(1.0f);
  ExpectNear(up * glm::vec3(0, 0, 1), {0, 1, 0}, 1e-5f);
}

TEST(SplineTest, ClosestDistanceFindsThePointOnThePath) {
  Spline s({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {10, 0, 30}});
  const float L = s.Length();
  for (float d : {0.0f, 3.0f, 12.5f, 17.0f, 25.0f, L}) {
    SCOPED_TRACE(d);
    SplineSample at = s.Sample(d);
    // A point off to the side of the path at that distance projects back to it.
    glm::vec3 side = glm::normalize(glm::cross(at.tangent, glm::vec3(0, 1, 0)));
    EXPECT_NEAR(s.ClosestDistance(at.position + side * 0.5f + glm::vec3(0, 1, 0)), d, 0.01f);
  }
  EXPECT_NEAR(s.ClosestDistance({0, 0, -50}), 0.0f, 1e-4f);
  EXPECT_NEAR(s.ClosestDistance({10, 0, 80}), L, 1e-4f);
}

TEST(SplineTest, BadInputGivesAUsableOrEmptyPath) {
  LogCapture cap;
  Spline empty;
  EXPECT_EQ(empty.Length(), 0.0f);
  ExpectNear(empty.PositionAtDistance(5.0f), {0, 0, 0}, 0);
  EXPECT_EQ(empty.ClosestDistance({1, 2, 3}), 0.0f);

  Spline one({{1, 2, 3}, {1, 2, 3}});  // duplicates merge into one point
  EXPECT_EQ(one.Points().size(), 1u);
  ExpectNear(one.PositionAtDistance(7.0f), {1, 2, 3}, 0);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  Spline s({{0, 0, 0}, {0, 0, 5}, {nan, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  EXPECT_EQ(s.Points().size(), 3u);
  EXPECT_NEAR(s.Length(), 10.0f, 1e-3f);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "non-finite"));
  EXPECT_NEAR(s.PositionAtDistance(nan).z, 0.0f, 0);

  // A closed path that repeats its first point does not gain a zero-length segment.
  Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}}, true);
  EXPECT_EQ(loop.SegmentCount(), 3u);
}

TEST(SplineTest, ComputerAnswersInWorldSpaceAndFollowsItsObject) {
  Engine engine;
  GameObject* parent = CreateObject("map");
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* o = CreateObject("path", parent->transform());
  auto* sc = o->AddComponent<SplineComputer>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  EXPECT_NEAR(sc->Length(), 20.0f, 1e-3f);  // scaled by the parent
  ExpectNear(sc->Evaluate(10.0f).position, {0, 0, 10}, 1e-3f);

  parent->transform()->SetPosition({3, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});  // path now runs along +x
  ExpectNear(sc->Evaluate(10.0f).position, {13, 0, 0}, 1e-3f);
  EXPECT_NEAR(QuatToEuler(sc->RotationAtDistance(4.0f, EndOfPath::LOOP)).y, 90.0f, 1e-2f);
  EXPECT_NEAR(sc->Project({8, 5, 1}), 5.0f, 1e-2f);

  sc->SetPoints({{0, 0, 0}, {0, 0, 1}});
  EXPECT_NEAR(sc->Length(), 2.0f, 1e-3f);
}

}  // namespace
