// Sliders clamp their value to the range and notify real changes only.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/Slider.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// One row: `start` is put in silently, `set` goes through SetValue, and `expected` is both the
// value left and, if `notified`, the single event.
struct SetCase {
  const char* name;
  float min, max;
  bool whole;
  float start, set;
  float expected;
  bool notified;
};

TEST_F(UiFixture, SetValueClampsAndNotifiesChangesOnly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<SetCase> cases = {
      {"inside the range", 0, 1, false, 0.0f, 0.3f, 0.3f, true},
      {"above the range", 0, 1, false, 0.5f, 1.5f, 1.0f, true},
      {"below the range, already at the bottom", 0, 1, false, 0.0f, -2.0f, 0.0f, false},
      {"same value", 0, 1, false, 0.4f, 0.4f, 0.4f, false},
      {"whole numbers round", 0, 10, true, 0.0f, 3.6f, 4.0f, true},
      {"range set upside down", 10, 0, false, 5.0f, 20.0f, 10.0f, true},
      {"not a number is ignored", 0, 1, false, 0.25f, nan, 0.25f, false},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Slider* s = Panel("slider", {360, 640}, {400, 40})->AddComponent<Slider>();
    // The range comes before the start value, so that a start such as 5 already lies inside it
    // when it is set.
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    s->SetValueWithoutNotify(c.start);
    std::vector<float> seen;
    // Added after the setup, so the list holds only what SetValue sends.
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
    EXPECT_EQ(seen, c.notified ? std::vector<float>{c.expected} : std::vector<float>{});
  }
}

// Lowering the maximum below the value counts as a change: 0.8 is pulled down to 0.5 and listeners
// hear it once. The normalized value becomes 1 because 0.5 is now the top of the range.
TEST_F(UiFixture, NarrowingTheRangeMovesTheValue) {
  Slider* s = Panel("slider", {360, 640}, {400, 40})->AddComponent<Slider>();
  s->SetValue(0.8f);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetMaxValue(0.5f);
  EXPECT_EQ(seen, std::vector<float>{0.5f});
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(UiFixture, PressAndDragAlongTheTrackSetTheValue) {
  GameObject* o = Panel("rate", {360, 640}, {400, 40});  // track from x = 160 to 560
  Slider* s = o->AddComponent<Slider>();
  GameObject* fill = CreateUiObject("fill", o->transform());
  s->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The value is the share of the track left of the pointer: (460 - 160) / 400 = 0.75, then 302 /
  // 400 = 0.755, and 900 is held at 1. The release adds no fourth event.
  input->Press({460, 640});
  input->MoveTo({462, 640});  // sliders follow at once, without the drag threshold
  input->MoveTo({900, 640});  // past the end
  input->Release();
  engine.RunFrames(4);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0], 0.75f);
  EXPECT_FLOAT_EQ(seen[1], 0.755f);
  EXPECT_FLOAT_EQ(seen[2], 1.0f);
  // The fill shows the value through its right anchor, so anchorMax.x follows the normalized
  // value.
  EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), glm::vec2(1, 1));
  s->SetValue(0.25f);
  EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), glm::vec2(0.25f, 1));

  s->SetInteractable(false);
  // With the slider interactable, this point would give (200 - 160) / 400 = 0.1.
  TapAt({200, 640});
  EXPECT_FLOAT_EQ(s->value(), 0.25f);
}

}  // namespace
