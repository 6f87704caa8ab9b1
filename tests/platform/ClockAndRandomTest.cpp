// The injectable UTC clock, the seeded generator and the layer table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/WallClock.h"

using namespace sph;

namespace {

TEST(WallClockTest, ManualClockGivesUtcStampsWhateverTheTimeZone) {
  auto clock = std::make_shared<ManualWallClock>();
  WallClock::Use(clock);
  // Shanghai is eight hours ahead of UTC, so a conversion that went through local time would be
  // off by 28800 seconds.
  setenv("TZ", "Asia/Shanghai", 1);
  clock->SetUtc(2026, 12, 22, 21, 54, 54);
  EXPECT_EQ(WallClock::NowUnixSeconds(), 1797976494);
  clock->SetUtc(1970, 1, 1);
  EXPECT_EQ(WallClock::NowUnixSeconds(), 0);
  // 2000 divides by 400 and so has a 29 February: 11017 whole days give 951868800, plus the one
  // second.
  clock->SetUtc(2000, 3, 1, 0, 0, 1);  // leap-year day count
  EXPECT_EQ(WallClock::NowUnixSeconds(), 951868801);
  // A quarter second shows only in the ticks, as NowUnixSeconds gives whole seconds.
  clock->Advance(0.25);
  EXPECT_EQ(clock->UnixTicks() % TICKS_PER_SECOND, TICKS_PER_SECOND / 4);
  clock->SetUnixTicks(-1);  // before the epoch floors, not truncates
  EXPECT_EQ(WallClock::NowUnixSeconds(), -1);
  unsetenv("TZ");
  // The clock in use is shared by the whole process, so the manual one must be taken out before
  // other tests run.
  WallClock::Use(nullptr);
  EXPECT_GT(WallClock::NowUnixSeconds(), 1'700'000'000);  // the system clock again
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  RandomGenerator a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    float fa = a.Range(-7.0f, 7.0f);
    EXPECT_EQ(fa, b.Range(-7.0f, 7.0f));
    EXPECT_GE(fa, -7.0f);
    EXPECT_LE(fa, 7.0f);
    // The integer range leaves out its upper bound, 0 to 10 here, while the float range may return
    // its maximum.
    int ia = a.Range(0, 11);
    EXPECT_EQ(ia, b.Range(0, 11));
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, 11);
    differs |= c.Range(0, 1000) != ia;
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);  // empty range gives its minimum

  // Building an engine seeds the shared generator from its options, so InitState with the same 99
  // must replay the first draw.
  Engine engine(EngineOptions{.randomSeed = 99});
  float first = Random::Range(0.0f, 1.0f);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), first);
}

TEST(LayersTest, NamesAndNumbers) {
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 6);
  EXPECT_EQ(LayerMask::NameToLayer("playerBallNoScript"), 7);
  // Both spellings lead to layer 7.
  EXPECT_EQ(LayerMask::NameToLayer("playBallNoScript"), 7);
  EXPECT_EQ(LayerMask::NameToLayer("playerBall"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("FinishCube"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(11), "Obs");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // A mask has one bit per layer number: layer 6 gives 64.
  EXPECT_EQ(LayerMask::GetMask("Enemy"), 1 << 6);
}

}  // namespace
