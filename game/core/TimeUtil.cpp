#include "core/TimeUtil.h"

#include "platform/WallClock.h"

namespace {
constexpr int64_t TICKS_PER_MILLISECOND = sph::TICKS_PER_SECOND / 1000;
}

int64_t TimeUtil::GetTimeStamp() { return sph::WallClock::NowUnixSeconds(); }

int64_t TimeUtil::GetTotalMilliseconds() { return TicksToMilliseconds(sph::WallClock::Current().UnixTicks()); }

int64_t TimeUtil::TicksToMilliseconds(int64_t ticks) {
  // Integer arithmetic: today's tick counts (~1.8e16) exceed a double's exact
  // range, so dividing as floating point could misplace a half.
  int64_t q = ticks / TICKS_PER_MILLISECOND;
  int64_t r = ticks % TICKS_PER_MILLISECOND;
  if (r < 0) {  // floor division, so the remainder is in [0, TICKS_PER_MILLISECOND)
    --q;
    r += TICKS_PER_MILLISECOND;
  }
  const int64_t half = TICKS_PER_MILLISECOND / 2;
  if (r > half || (r == half && (q % 2 != 0))) ++q;
  return q;
}
