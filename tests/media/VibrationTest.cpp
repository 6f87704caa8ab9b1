// The vibration facility's record and its device switch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/Vibration.h"

using namespace sph;

namespace {

TEST(VibrationTest, RecordsEachCallAndWhetherTheDeviceBuzzed) {
  Engine engine;
  std::vector<VibrationEvent> heard;
  // The listener hears each recorded call, including the start-up and the one that did not buzz,
  // so its count must match the record.
  Vibration::Subscribe([&](const VibrationEvent& e) { heard.push_back(e); });
  EXPECT_FALSE(Vibration::IsInitialized());
  Vibration::Init();
  Vibration::VibratePop();
  Handheld::Vibrate();
  Vibration::Vibrate(60000);
  // Switching the device off does not stop the recording: the next call is entered with its usual
  // length but marked as not delivered.
  Vibration::SetEnabled(false);
  Vibration::VibratePop();

  struct Want {
    VibrationKind kind;
    int ms;
    bool delivered;
  };
  const Want want[] = {
      {VibrationKind::INIT, 0, true},
      {VibrationKind::POP, Vibration::POP_MILLISECONDS, true},
      {VibrationKind::VIBRATE, Vibration::DEFAULT_MILLISECONDS, true},
      {VibrationKind::VIBRATE, Vibration::MAX_MILLISECONDS, true},  // cut to the longest buzz
      {VibrationKind::POP, Vibration::POP_MILLISECONDS, false},     // the device is off
  };
  const auto& got = Vibration::Entries();
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].milliseconds, want[i].ms);
    EXPECT_EQ(got[i].delivered, want[i].delivered);
  }
  EXPECT_EQ(heard.size(), got.size());
  EXPECT_TRUE(Vibration::IsInitialized());
  EXPECT_EQ(Vibration::Count(VibrationKind::POP), 2u);
  // One pop and two vibrations. The start-up entry is no buzz, and the pop with the device off did
  // not reach it.
  EXPECT_EQ(Vibration::Buzzes(), 3u);

  LogCapture cap;
  // Switched on again, so the two refusals below can come from the durations alone. They add no
  // entries.
  Vibration::SetEnabled(true);
  Vibration::Vibrate(0);
  Vibration::Vibrate(-5);
  EXPECT_EQ(Vibration::Entries().size(), std::size(want));
  EXPECT_EQ(cap.Count("asks for no buzz"), 2u);
}

TEST(VibrationTest, EachEngineHasItsOwnRecordAndSwitch) {
  {
    // This engine is gone at the closing brace, before the second one is built, and neither its
    // entry nor its switched-off state may carry over.
    Engine first;
    Vibration::SetEnabled(false);
    Vibration::VibratePop();
  }
  Engine second;
  EXPECT_TRUE(Vibration::Entries().empty());
  EXPECT_TRUE(Vibration::IsEnabled());
}

}  // namespace
