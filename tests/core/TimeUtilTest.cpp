#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "core/TimeUtil.h"
#include "platform/WallClock.h"

namespace {

struct ClockFixture : ::testing::Test {
  std::shared_ptr<sph::ManualWallClock> clock = std::make_shared<sph::ManualWallClock>();
  ClockFixture() { sph::WallClock::Use(clock); }
  ~ClockFixture() override { sph::WallClock::Use(nullptr); }
};

TEST(TimeUtilTest, MillisecondsRoundHalvesToEven) {
  constexpr int64_t NOW = 1'767'225'600LL * sph::TICKS_PER_SECOND;  // 2026-01-01T00:00:00Z
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0},           {4'999, 0},        {5'000, 0},         {5'001, 1},          {9'999, 1},
      {15'000, 2},      {25'000, 2},       {35'000, 4},        {-5'000, 0},         {-5'001, -1},
      {-15'000, -2},    {-25'000, -2},     {NOW + 5'000, 1'767'225'600'000LL},
      {NOW + 15'000, 1'767'225'600'002LL}, {NOW + 14'999, 1'767'225'600'001LL},
  };
  for (const auto& [ticks, ms] : cases) EXPECT_EQ(TimeUtil::TicksToMilliseconds(ticks), ms) << ticks;
}

TEST_F(ClockFixture, StampsAreWholeUtcSeconds) {
  clock->SetUnixTicks(1'767'225'600LL * sph::TICKS_PER_SECOND + 9'999'999);
  EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'767'225'600);
  EXPECT_EQ(TimeUtil::GetTotalMilliseconds(), 1'767'225'601'000LL);
  clock->SetUnixTicks(1'767'225'600LL * sph::TICKS_PER_SECOND + 2'500'000);
  EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'767'225'600);
  EXPECT_EQ(TimeUtil::GetTotalMilliseconds(), 1'767'225'600'250LL);

  // The local time zone plays no part.
  const char* saved = std::getenv("TZ");
  std::string savedTz = saved ? saved : "";
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'767'225'600);
  if (saved) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();

  clock->Advance(1.0);
  EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'767'225'601);
}

}  // namespace

namespace {

// The system clock path: a stamp taken with the device in a far time zone is
// the POSIX time of the same moment, not a local wall-clock reading.
TEST(TimeUtilTest, SystemStampIgnoresTheDeviceTimeZone) {
  const char* saved = std::getenv("TZ");
  std::string savedTz = saved ? saved : "";
  for (const char* tz : {"UTC0", "IST-5:30", "NZST-12NZDT", "HST10"}) {  // POSIX rules: no tzdata needed
    setenv("TZ", tz, 1);
    tzset();
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t stamp = TimeUtil::GetTimeStamp();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    // time() reads the kernel's coarse clock, which may trail the precise one
    // the stamp reads by a tick across a second's boundary: allow a second.
    // A local reading would be hours off in all but UTC0.
    EXPECT_GE(stamp, before - 1) << tz;
    EXPECT_LE(stamp, after + 1) << tz;
  }
  if (saved) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
