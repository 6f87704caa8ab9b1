/*
 * Plays one buzz for each stored state of the vibrate preference and compares the vibration
 * counters, each time with a new engine and an empty store.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/media/Vibration.h"
#include "runner/HapticManager.h"

namespace {

TEST(HapticManager, BuzzesOnlyWhenTheSwitchIsOn) {
  sph::Log::SetEcho(false);
  struct Case {
    int stored;  // -1: never set
    size_t buzzes;
  };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}}) {
    sph::Engine engine;
    sph::Prefs::OpenInMemory();
    // A negative value skips the write, so the first row covers a missing key, which must count as
    // off.
    if (c.stored >= 0) sph::Prefs::SetInt("vibrate", c.stored);
    auto* hm = sph::CreateObject("HapticManager")->AddComponent<HapticManager>();
    hm->PlayOnce();
    EXPECT_EQ(sph::Vibration::Buzzes(), c.buzzes) << c.stored;
    EXPECT_EQ(sph::Vibration::Count(sph::VibrationKind::POP), c.buzzes) << c.stored;
  }
}

}  // namespace
