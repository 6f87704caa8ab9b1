#include "frontend/FramePacer.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

TEST(FramePacer, SleepsOutTheRestOfTheDisplayPeriod) {
  struct Case {
    double refreshHz, frame, sleep;
  };
  const Case cases[] = {
      {60, 0.002, 1.0 / 60 - 0.002},    // the swap returned at once: cap at 60
      {0, 0.002, 1.0 / 60 - 0.002},     // refresh unknown: 60
      {-5, 0.002, 1.0 / 60 - 0.002},    // nonsense from the driver: 60
      {144, 0.002, 1.0 / 144 - 0.002},  // a faster display
      {60, 1.0 / 60, 0.0},              // the swap waited for the display
      {60, 0.030, 0.0},                 // a slow frame: no sleep on top
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.refreshHz);
    EXPECT_NEAR(pacer.SleepAfter(c.frame), c.sleep, 1e-12) << c.refreshHz << " Hz, frame " << c.frame;
  }
}

}  // namespace
}  // namespace sph
