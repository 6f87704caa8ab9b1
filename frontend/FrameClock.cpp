/*
 * Each Tick stores the new reading, then divides its distance from the previous one by the
 * counter's rate.
 */
#include "frontend/FrameClock.h"

#include <algorithm>

namespace sph {

double FrameClock::Tick(uint64_t counter, uint64_t countsPerSecond) {
  const bool first = !started_;
  const uint64_t last = last_;
  started_ = true;
  last_ = counter;
  if (first || countsPerSecond == 0) return FIRST_FRAME_SECONDS;
  // The unsigned subtraction below would wrap to a huge value.
  if (counter < last) return 0.0;
  const double seconds = static_cast<double>(counter - last) / static_cast<double>(countsPerSecond);
  return std::min(seconds, MAX_FRAME_SECONDS);
}

}  // namespace sph
