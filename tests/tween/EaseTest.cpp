/*
 * Checks the easing curves by calling Easing::Evaluate directly, with no engine or clock. A table
 * pins points of each curve to known values, a sweep covers the ends, out-of-range input and
 * smoothness, and a last test checks the in-out shapes for symmetry. A new curve has to be added
 * by hand to each list that should cover it, because nothing here walks the enum itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using sph::Ease;
using sph::Easing;

namespace {

const Ease ALL[] = {Ease::Linear,    Ease::InSine,   Ease::OutSine,  Ease::InOutSine, Ease::InQuad,    Ease::OutQuad,
                    Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic, Ease::InOutCubic, Ease::InExpo,   Ease::OutExpo,
                    Ease::InOutExpo, Ease::InBack,   Ease::OutBack,  Ease::InOutBack};

struct Sample {
  Ease ease;
  float t;
  float expected;
};

// Reference values worked out by hand from the textbook curves.
const Sample SAMPLES[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},      // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.7071068f},     // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.1464466f},  // (1 - cos(pi/4)) / 2
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InExpo, 0.5f, 0.03125f},       // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},  // 2^-5 / 2
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InBack, 0.5f, -0.0876975f},    // 2.70158/8 - 1.70158/4
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
};

TEST(Ease, StandardCurvesAtSamplePoints) {
  for (const Sample& s : SAMPLES)
    EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-5f)
        << "ease " << static_cast<int>(s.ease) << " at " << s.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (Ease e : ALL) {
    SCOPED_TRACE(static_cast<int>(e));
    // The ends are compared exactly, with no room for rounding. That matters for InExpo, whose
    // plain formula 2^(10t - 10) gives 1/1024 at t = 0.
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 2.0f), 1.0f);
    // Continuous: no jump between neighbouring samples (the steepest slope, Expo's, is 10 ln 2).
    for (int i = 0; i < 1000; ++i) {
      const float a = Easing::Evaluate(e, i / 1000.0f), b = Easing::Evaluate(e, (i + 1) / 1000.0f);
      // 10 ln 2 is about 6.93, so a step of 1/1000 moves the value by at most about 0.0069; the
      // limit adds a little room for rounding.
      ASSERT_LT(std::abs(b - a), 0.0075f) << "at " << i / 1000.0f;
    }
  }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutExpo, Ease::InOutBack}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-6f);
    // The halves mirror each other: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75, which add up
    // to 1.
    for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
      EXPECT_NEAR(Easing::Evaluate(e, t) + Easing::Evaluate(e, 1.0f - t), 1.0f, 1e-5f);
  }
}

}  // namespace
