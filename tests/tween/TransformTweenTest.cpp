// What each Transform tween writes: world or local position (whole or one
// axis), scale, rotation modes, punches and shakes. Frames are 0.1 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "platform/Engine.h"
#include "platform/tween/Tweens.h"

using namespace sph;

namespace {

constexpr double FRAME = 0.1;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// gtest builds a new fixture for each test, so every test here starts with its own engine and
// clock.
struct TransformTweens : ::testing::Test {
  Engine engine;
  void Frames(int n) { engine.RunFrames(n, FRAME); }
};

// One tween and the local state it must leave behind. The expected values are local even for the
// world-space tweens, so one pair of checks serves all cases.
struct EndCase {
  const char* name;
  std::function<TweenPtr(Transform*)> start;
  glm::vec3 localPosition;
  glm::vec3 localScale;
};

TEST_F(TransformTweens, EachTweenWritesItsOwnPartInItsOwnSpace) {
  // The parent sits at (10, 0, 0) with scale 2; the child starts at local
  // (1, 1, 1), world (12, 2, 2).
  const glm::vec3 one(1.0f);
  // World targets convert to local as (world - parent position) / parent scale: DOMoveX to 20 ends
  // at (20 - 10) / 2 = 5, and DOMoveZ to 4 ends at 4 / 2 = 2. The axes a tween does not own must
  // keep their 1.
  const EndCase cases[] = {
      {"DOMove", [](Transform* t) { return Tweens::DOMove(t, {0, 0, 0}, 1); }, {-5, 0, 0}, one},
      {"DOMoveX", [](Transform* t) { return Tweens::DOMoveX(t, 20, 1); }, {5, 1, 1}, one},
      {"DOMoveY", [](Transform* t) { return Tweens::DOMoveY(t, 0, 1); }, {1, 0, 1}, one},
      {"DOMoveZ", [](Transform* t) { return Tweens::DOMoveZ(t, 4, 1); }, {1, 1, 2}, one},
      {"DOLocalMove", [](Transform* t) { return Tweens::DOLocalMove(t, {3, 3, 3}, 1); }, {3, 3, 3}, one},
      {"DOLocalMoveX", [](Transform* t) { return Tweens::DOLocalMoveX(t, 3, 1); }, {3, 1, 1}, one},
      {"DOLocalMoveY", [](Transform* t) { return Tweens::DOLocalMoveY(t, 3, 1); }, {1, 3, 1}, one},
      {"DOLocalMoveZ", [](Transform* t) { return Tweens::DOLocalMoveZ(t, 3, 1); }, {1, 1, 3}, one},
      {"DOScale", [](Transform* t) { return Tweens::DOScale(t, 3.0f, 1); }, one, {3, 3, 3}},
      {"DOScale vec", [](Transform* t) { return Tweens::DOScale(t, glm::vec3(1, 2, 0), 1); }, one, {1, 2, 0}},
  };
  Transform* parent = CreateObject("parent")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = CreateObject(c.name, parent)->transform();
    t->SetLocalPosition({1, 1, 1});
    TweenPtr tween = c.start(t);
    // Ten frames cover the 1 s each tween lasts, so the default ease has no effect on the values
    // compared.
    Frames(10);
    EXPECT_FALSE(tween->IsActive());
    ExpectNear(t->LocalPosition(), c.localPosition);
    ExpectNear(t->LocalScale(), c.localScale);
  }
}

TEST_F(TransformTweens, OneAxisMovesLeaveTheOtherAxesToOtherMotion) {
  Transform* ball = CreateObject("ball")->transform();
  Tweens::DOMoveX(ball, 5.0f, 1.0f);
  for (int i = 0; i < 10; ++i) {
    // The tween must write x alone on each frame. If it wrote back a whole position remembered
    // from its start, z would be reset every time and not reach 10.
    ball->Translate({0, 0, 1}, Space::World);  // rolling on while it glides sideways
    engine.Frame(FRAME);
  }
  ExpectNear(ball->Position(), {5, 0, 10});
}

TEST_F(TransformTweens, RotationModes) {
  Transform* t = CreateObject("t")->transform();

  // Fast: an absolute end the short way round (350 → 10 passes 0, not 180).
  t->SetEulerAngles({0, 350, 0});
  Tweens::DORotate(t, {0, 10, 0}, 1.0f)->SetEase(Ease::Linear);
  Frames(5);
  // Directions are compared instead of Euler angles because one rotation can be written as several
  // Euler triples.
  ExpectNear(t->Forward(), {0, 0, 1});
  Frames(5);
  ExpectNear(t->Forward(), glm::vec3(EulerToQuat({0, 10, 0}) * glm::vec3(0, 0, 1)));

  // Fast: a ball spun about x to 170 degrees (read back as (10, 180, 180))
  // settles at (30, 0, 0) turning about x alone.
  Transform* ball = CreateObject("ball")->transform();
  ball->SetRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(1, 0, 0)));
  Tweens::DORotate(ball, {30, 0, 0}, 1.5f)->SetEase(Ease::Linear);
  for (int i = 0; i < 15; ++i) {
    engine.Frame(FRAME);
    // The turn is 140 degrees about x, from 170 down to 30, so the right axis must stay still on
    // every frame. Blending the Euler triples (10, 180, 180) and (30, 0, 0) number by number would
    // swing y and z and fail here.
    ExpectNear(ball->Right(), {1, 0, 0});
  }
  ExpectNear(ball->Forward(), glm::vec3(EulerToQuat({30, 0, 0}) * glm::vec3(0, 0, 1)));

  // FastBeyond360: a full local turn per second, restarting for ever (pitch 90 looks down).
  Transform* parent = CreateObject("parent")->transform();
  parent->SetEulerAngles({0, 90, 0});
  Transform* saw = CreateObject("saw", parent)->transform();
  // As a rotation, 360 degrees is the same as the start, so a tween taking the short way round
  // would not move at all. This mode has to blend the angles themselves.
  Tweens::DOLocalRotate(saw, {360, 0, 0}, 1.0f, RotateMode::FastBeyond360)
      ->SetEase(Ease::Linear)
      ->SetLoops(-1, LoopType::Restart);
  // 0.3 s of a 360 degree turn is 108 degrees. Ten more frames add exactly one loop, so the same
  // pose is expected again at 1.3 s.
  Frames(3);
  ExpectNear(saw->LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(EulerToQuat({108, 0, 0}) * glm::vec3(0, 0, 1)));
  Frames(10);
  ExpectNear(saw->LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(EulerToQuat({108, 0, 0}) * glm::vec3(0, 0, 1)));

  // Relative and incremental: 360 about z every 8 s, each loop going on from the last.
  Transform* bg = CreateObject("bg")->transform();
  bg->SetEulerAngles({0, 0, 45});
  TweenPtr spin = Tweens::DORotate(bg, {0, 0, 360}, 8.0f)
                      ->SetRelative()
                      ->SetEase(Ease::Linear)
                      ->SetLoops(-1, LoopType::Incremental);
  // 10 s at 360 degrees per 8 s is 450 degrees, which together with the initial 45 makes 495, the
  // same pose as 135.
  Frames(100);  // one loop and a quarter: 45 + 90
  ExpectNear(bg->Right(), glm::vec3(EulerToQuat({0, 0, 135}) * glm::vec3(1, 0, 0)));
  EXPECT_EQ(spin->CompletedLoops(), 1);
}

// The scale flag picks DOPunchScale or DOPunchPosition; elasticity decides whether the punch may
// swing past the start to the other side.
struct PunchCase {
  const char* name;
  bool scale;
  Ease ease;
  float elasticity;
};

TEST_F(TransformTweens, APunchSwingsAroundTheStartAndReturnsToIt) {
  const PunchCase cases[] = {
      {"scale, default ease", true, Ease::OutQuad, 1.0f},
      {"position, linear", false, Ease::Linear, 1.0f},
      {"scale, no elasticity", true, Ease::Linear, 0.0f},
  };
  const glm::vec3 punch(1, 1, 0);
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* head = CreateObject("head")->transform();
    const glm::vec3 start(1.0f, 1.0f, 1.0f);
    auto read = [&] { return c.scale ? head->LocalScale() : head->LocalPosition(); };
    if (c.scale) head->SetLocalScale(start);
    else head->SetLocalPosition(start);
    auto tween = c.scale ? Tweens::DOPunchScale(head, punch, 1.5f, 10, c.elasticity)
                         : Tweens::DOPunchPosition(head, punch, 1.5f, 10, c.elasticity);
    tween->SetEase(c.ease);
    float most = 0.0f, least = 0.0f;
    // The punch lasts 15 frames. The loop stops one short so that each reading is taken in
    // mid-punch, and the last frame is checked separately below.
    for (int i = 0; i < 14; ++i) {
      engine.Frame(FRAME);
      const glm::vec3 v = read();
      EXPECT_EQ(v.z, start.z);  // no punch on z
      // The punch is equal on x and y, so the offsets must match, and following x alone is enough
      // for the extremes.
      EXPECT_NEAR(v.x - start.x, v.y - start.y, 1e-5f);
      most = std::max(most, v.x - start.x);
      least = std::min(least, v.x - start.x);
    }
    EXPECT_LE(most, 1.0f);
    EXPECT_GT(most, 0.3f);
    // least begins at 0 and only goes down, so staying at 0 means no reading fell below the start.
    if (c.elasticity == 0.0f) EXPECT_EQ(least, 0.0f);
    else EXPECT_LT(least, -0.1f);
    engine.Frame(FRAME);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(read(), start);
  }
}

// The box offsets a shake produces, one per 0.1 s frame, with a given seed.
std::vector<glm::vec3> ShakeOffsets(uint64_t seed, glm::vec3 strength, float randomness, bool fadeOut,
                                    glm::vec3* end = nullptr) {
  EngineOptions options;
  options.randomSeed = seed;
  // The seed goes in through the options, so the engine is built here and not in a fixture. It is
  // local, so each call starts from a fresh random state and ends its engine before returning.
  Engine engine(options);
  Transform* box = CreateObject("box")->transform();
  Tweens::DOShakeScale(box, 2.0f, strength, 10, randomness, fadeOut)->SetEase(Ease::Linear);
  std::vector<glm::vec3> offsets;
  // Nineteen frames stay inside the 2 s shake; the two frames after the loop carry it past its
  // end, so the reported end is the resting scale.
  for (int i = 0; i < 19; ++i) {
    engine.Frame(0.1);
    offsets.push_back(box->LocalScale() - glm::vec3(1.0f));
  }
  engine.RunFrames(2, 0.1);
  if (end) *end = box->LocalScale();
  return offsets;
}

TEST(ShakeTween, ShakesWithinItsStrengthFadesAndReturnsToTheStart) {
  glm::vec3 end;
  const auto offsets = ShakeOffsets(7, {0.5f, 0.5f, 0.0f}, 90.0f, true, &end);
  EXPECT_EQ(end, glm::vec3(1.0f));
  float early = 0.0f, late = 0.0f;
  for (size_t i = 0; i < offsets.size(); ++i) {
    const glm::vec3& o = offsets[i];
    EXPECT_EQ(o.z, 0.0f);  // strength 0 on z
    // Each axis is limited to 0.5, so the longest possible offset is the diagonal, 0.5 * sqrt(2),
    // about 0.707.
    EXPECT_LE(glm::length(o), 0.5f * std::sqrt(2.0f) + 1e-4f);
    // Offset i is read at (i + 1) * 0.1 s, so early covers 0.1 to 0.5 s and late covers 1.5 to 1.9
    // s.
    if (i < 5) early = std::max(early, glm::length(o));
    if (i >= 14) late = std::max(late, glm::length(o));
  }
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early);

  // Without fading the last shakes are as strong as the first.
  const auto steady = ShakeOffsets(7, glm::vec3(1.0f), 90.0f, false);
  float strongestLate = 0.0f;
  for (size_t i = 14; i < 19; i += 2) strongestLate = std::max(strongestLate, glm::length(steady[i]));
  EXPECT_GT(strongestLate, 0.9f);
}

TEST(ShakeTween, TheSameSeedShakesTheSameWayAndNoRandomnessShakesAlongOneLine) {
  const glm::vec3 s(1.0f);
  EXPECT_EQ(ShakeOffsets(42, s, 90.0f, true), ShakeOffsets(42, s, 90.0f, true));
  EXPECT_NE(ShakeOffsets(42, s, 90.0f, true), ShakeOffsets(43, s, 90.0f, true));

  const auto line = ShakeOffsets(5, s, 0.0f, true);
  const glm::vec3 first = line[0];
  // A first offset near zero would make every cross product below near zero too, and the loop
  // would prove nothing.
  ASSERT_GT(glm::length(first), 0.1f);
  // The cross product vanishes for parallel vectors whichever way they point, so shaking back and
  // forth along the line is accepted.
  for (const glm::vec3& o : line) EXPECT_LT(glm::length(glm::cross(o, first)), 1e-4f);
}

}  // namespace
