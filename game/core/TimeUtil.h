#pragma once
// Unix time read from the platform's UTC wall clock (never the local time
// zone). The runner's ad policy stores and compares these stamps.
#include <cstdint>

class TimeUtil {
 public:
  // Whole seconds since 1970-01-01T00:00:00Z; two reads within one second agree.
  static int64_t GetTimeStamp();
  // Milliseconds since 1970-01-01T00:00:00Z from the clock's 100-ns ticks,
  // rounded to the nearest millisecond, halves to the even neighbour.
  static int64_t GetTotalMilliseconds();
  // The rounding of GetTotalMilliseconds for a given tick count.
  static int64_t TicksToMilliseconds(int64_t unixTicks);
};
