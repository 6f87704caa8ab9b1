#pragma once
// The UTC wall clock behind Unix time stamps. Game code never reads the
// system clock directly: tests and headless runs swap in a manual clock so
// that stamps, frequency caps and date comparisons are reproducible.
#include <cstdint>
#include <memory>

namespace sph {

// 100-nanosecond ticks per second (the resolution of stamps in milliseconds).
inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;

class WallClock {
 public:
  virtual ~WallClock() = default;
  // UTC time as 100-ns ticks since 1970-01-01T00:00:00Z.
  virtual int64_t UnixTicks() const = 0;

  // The clock in use (the system clock unless replaced).
  static const WallClock& Current();
  static void Use(std::shared_ptr<WallClock> clock);  // nullptr restores the system clock
  static int64_t NowUnixSeconds();  // floor of Current().UnixTicks() in seconds
};

class SystemWallClock final : public WallClock {
 public:
  int64_t UnixTicks() const override;
};

// A clock that moves only when told to.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t unixSeconds = 1'767'225'600)  // 2026-01-01T00:00:00Z
      : ticks_(unixSeconds * TICKS_PER_SECOND) {}
  int64_t UnixTicks() const override { return ticks_; }
  void SetUnixTicks(int64_t ticks) { ticks_ = ticks; }
  void SetUnixSeconds(int64_t s) { ticks_ = s * TICKS_PER_SECOND; }
  // Sets a UTC calendar time (proleptic Gregorian).
  void SetUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void Advance(double seconds);

 private:
  int64_t ticks_;
};

// A clock that follows the current engine's real time from a start stamp:
// headless runs step real time frame by frame, much faster than the wall, and
// every interval the game measures in UTC stamps (ad caps, the app-open ad's
// minimum interval) must pass as the frames say, the same in every run.
class EngineWallClock final : public WallClock {
 public:
  explicit EngineWallClock(int64_t startUnixSeconds) : startTicks_(startUnixSeconds * TICKS_PER_SECOND) {}
  int64_t UnixTicks() const override;

 private:
  int64_t startTicks_;
};

// Days since 1970-01-01 for a UTC calendar date (no time zone involved).
int64_t DaysFromCivil(int year, int month, int day);

}  // namespace sph
