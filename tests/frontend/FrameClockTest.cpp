/*
 * Checks that FrameClock turns counter readings into seconds, within limits, and starts afresh
 * after Reset.
 */
#include "frontend/FrameClock.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

TEST(FrameClock, IntervalsAreRealSecondsClampedAfterStalls) {
  FrameClock clock;
  const uint64_t hz = 1000;
  EXPECT_DOUBLE_EQ(clock.Tick(5000, hz), FrameClock::FIRST_FRAME_SECONDS);
  EXPECT_DOUBLE_EQ(clock.Tick(5016, hz), 0.016);
  EXPECT_DOUBLE_EQ(clock.Tick(5016, hz), 0.0);
  EXPECT_DOUBLE_EQ(clock.Tick(9016, hz), FrameClock::MAX_FRAME_SECONDS);  // a 4 s stall
  EXPECT_DOUBLE_EQ(clock.Tick(9000, hz), 0.0);                            // counter went back
  // The backward reading became the new base: 9033 - 9000 is 33 ticks, where the older 9016 would
  // have given 0.017.
  EXPECT_DOUBLE_EQ(clock.Tick(9033, hz), 0.033);
  clock.Reset();
  EXPECT_DOUBLE_EQ(clock.Tick(60000, hz), FrameClock::FIRST_FRAME_SECONDS);
  EXPECT_DOUBLE_EQ(clock.Tick(60010, 0), FrameClock::FIRST_FRAME_SECONDS);  // no frequency: no division
}

}  // namespace
}  // namespace sph
