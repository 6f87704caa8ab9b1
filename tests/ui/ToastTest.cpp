// Toasts last their duration of real time, paused game or not.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Toast.h"

using namespace sph;

namespace {

TEST(Toast, DisappearsAfterItsRealTimeDuration) {
  Engine engine;
  EXPECT_EQ(Toast::Current(), nullptr);
  Time::SetTimeScale(0.0f);  // the settings panel pauses the game
  Toast::Show("Loading ads timeout", ToastPosition::MIDDLE, 2.0);
  ASSERT_NE(Toast::Current(), nullptr);
  EXPECT_EQ(Toast::Current()->message, "Loading ads timeout");
  EXPECT_EQ(Toast::Current()->position, ToastPosition::MIDDLE);
  engine.RunFor(1.95);
  EXPECT_NE(Toast::Current(), nullptr);
  engine.RunFor(0.1);
  EXPECT_EQ(Toast::Current(), nullptr);
}

TEST(Toast, NewToastReplacesTheShownOne) {
  Engine engine;
  Toast::Show("Tap random unlock button");
  engine.RunFor(1.5);
  Toast::Show("You need 2500 coins", ToastPosition::BOTTOM, 0.0);  // no usable duration: the default
  engine.RunFor(1.0);
  ASSERT_NE(Toast::Current(), nullptr);
  EXPECT_EQ(Toast::Current()->message, "You need 2500 coins");
  EXPECT_DOUBLE_EQ(Toast::Current()->durationSeconds, Toast::DEFAULT_DURATION);
  ASSERT_EQ(Toast::Shown().size(), 2u);
  EXPECT_EQ(Toast::Shown()[0].message, "Tap random unlock button");
}

}  // namespace
