// The text size estimate and the best-fit size layouts rely on.
#include <vector>

#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

TEST(TextEstimate, WidthByCharacterClassAndLines) {
  struct Case {
    const char* text;
    float widthEm;
    int lines;
  };
  const std::vector<Case> cases = {
      {"", 0.0f, 1},
      {"Next", 4 * 0.55f, 1},
      {"a b", 0.55f + 0.3f + 0.55f, 1},
      {"\xE7\x82\xB9\xE5\x87\xBB\xE4\xBA\x86Yes", 3 * 1.0f + 3 * 0.55f, 1},  // three CJK characters, then ASCII
      {"ab\ncde", 3 * 0.55f, 2},
      {"\xC3\xA9", 0.6f, 1},              // one non-ASCII, non-wide letter
      {"\xFF\xE7\x82", 3 * 0.6f, 1},      // broken UTF-8: one unit per stray byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const glm::vec2 s = Text::EstimateSize(c.text, 40.0f);
    EXPECT_NEAR(s.x, c.widthEm * 40.0f, 1e-3f);
    EXPECT_NEAR(s.y, c.lines * 1.15f * 40.0f, 1e-3f);
  }
}

TEST_F(UiFixture, BestFitTakesTheLargestSizeThatFits) {
  struct Case {
    glm::vec2 box;
    int maxSize;
    int expected;
  };
  // "Watch ads to reward coins" is 12.75 em wide and 1.15 em high.
  const std::vector<Case> cases = {
      {{200, 100}, 72, 15},    // width-bound: 200 / 12.75
      {{200, 100}, 12, 12},    // capped by the maximum font size
      {{1000, 40}, 72, 34},    // height-bound: 40 / 1.15
      {{20, 20}, 72, 10},      // nothing fits: the minimum
  };
  Text* t = Panel("content", {360, 640}, {200, 100})->AddComponent<Text>();
  t->text = "Watch ads to reward coins";
  t->resizeTextForBestFit = true;
  for (const Case& c : cases) {
    t->rectTransform()->SetSizeDelta(c.box);
    t->resizeTextMaxSize = c.maxSize;
    EXPECT_EQ(t->ShownFontSize(), c.expected) << c.box.x << "x" << c.box.y << " max " << c.maxSize;
  }
  // Without best fit: the font size while the widest line fits, smaller down
  // to the floor while it does not (12.75 em at 40 is 510 wide).
  t->resizeTextForBestFit = false;
  t->fontSize = 40;
  const std::vector<std::pair<float, int>> widths = {{600.0f, 40}, {510.0f, 40}, {400.0f, 31}, {100.0f, 24}, {0.0f, 40}};
  for (const auto& [width, expected] : widths) {
    t->rectTransform()->SetSizeDelta({width, 100.0f});
    EXPECT_EQ(t->ShownFontSize(), expected) << "box " << width << " wide";
  }
}

}  // namespace
