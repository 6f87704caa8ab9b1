/*
 * Keeps the one clock that UTC stamps come from. A mutex guards the installed clock, and while
 * none is installed a system clock built on first use answers. Whole seconds are taken from the
 * ticks of whichever clock is current. The other clocks count ticks from the engine's real time or
 * from calendar dates set by hand.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/Time.h"

namespace sph {
namespace {

std::mutex g_mutex;
std::shared_ptr<WallClock> g_clock;

const SystemWallClock& SystemClock() {
  static SystemWallClock clock;
  return clock;
}

// Rounds down where / rounds towards zero: -1 tick lies in second -1, not 0, so times before 1970
// fall in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

const WallClock& WallClock::Current() {
  std::lock_guard lock(g_mutex);
  if (g_clock) return *g_clock;
  return SystemClock();
}

void WallClock::Use(std::shared_ptr<WallClock> clock) {
  std::lock_guard lock(g_mutex);
  g_clock = std::move(clock);
}

int64_t WallClock::NowUnixSeconds() { return FloorDiv(Current().UnixTicks(), TICKS_PER_SECOND); }

int64_t SystemWallClock::UnixTicks() const {
  using namespace std::chrono;
  // system_clock counts Unix time (UTC, no leap seconds) whatever the time zone.
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return FloorDiv(ns, 100);
}

int64_t EngineWallClock::UnixTicks() const {
  return startTicks_ + static_cast<int64_t>(std::llround(Time::realtimeSinceStartup() * static_cast<double>(TICKS_PER_SECOND)));
}

// January and February count as months of the year before, so a leap day comes last in its year.
// 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080, hence day 0.
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void ManualWallClock::SetUtc(int year, int month, int day, int hour, int minute, int second) {
  int64_t s = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  ticks_ = s * TICKS_PER_SECOND;
}

void ManualWallClock::Advance(double seconds) {
  ticks_ += static_cast<int64_t>(std::llround(seconds * static_cast<double>(TICKS_PER_SECOND)));
}

}  // namespace sph
