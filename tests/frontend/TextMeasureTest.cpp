/*
 * Checks the sizes TextMeasure reports against a real installed font, so the expectations are
 * mostly ratios and bounds instead of exact pixel counts. The fixture gives each test a new
 * measurer, and calls within one test share it together with the sizes it holds open. A separate
 * test builds its own measurer on a bad path, so it runs without the font.
 */
#include "frontend/TextMeasure.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sph {
namespace {

class TextMeasureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies can
    // rely on a loaded font.
    if (!std::filesystem::exists(TextMeasure::DEFAULT_FONT)) GTEST_SKIP() << "DejaVu font not installed";
    ASSERT_TRUE(text.ok()) << text.error();
  }
  TextMeasure text;
};

TEST_F(TextMeasureFixture, WidthFollowsTextAndSize) {
  const glm::ivec2 one = text.Measure("8", 40), four = text.Measure("8888", 40);
  EXPECT_GT(one.x, 10);
  EXPECT_NEAR(four.x, 4 * one.x, 4);  // DejaVu digits share one advance
  EXPECT_GE(one.y, 40);
  EXPECT_GT(text.Measure("2048", 80).x, text.Measure("2048", 40).x * 3 / 2);
  EXPECT_GT(text.Measure("Wm", 40).x, text.Measure("il", 40).x);
  EXPECT_GT(text.Measure("Ωé", 40).x, 0);  // outside ASCII
  EXPECT_GE(text.LineHeight(40), one.y - 2);
}

TEST_F(TextMeasureFixture, EdgeInputs) {
  const glm::ivec2 empty = text.Measure("", 30);
  EXPECT_EQ(empty.x, 0);
  EXPECT_GT(empty.y, 0);
  EXPECT_GT(text.Measure("\xff\xfe", 30).x, 0);  // not UTF-8: replacement glyphs
  // Sizes outside the range are clamped, not refused.
  EXPECT_EQ(text.Measure("x", -5), text.Measure("x", TextMeasure::MIN_SIZE));
  EXPECT_EQ(text.Measure("x", 100000), text.Measure("x", TextMeasure::MAX_SIZE));
}

TEST_F(TextMeasureFixture, OpenSizesStayBoundedAndStillMeasureTheSame) {
  const glm::ivec2 first = text.Measure("2048", 20);
  // Requests three times as many distinct sizes as may stay open, none of them 20.
  for (int px = 21; px < 21 + 3 * static_cast<int>(TextMeasure::MAX_OPEN_SIZES); ++px) text.Measure("2048", px);
  EXPECT_LE(text.openSizes(), TextMeasure::MAX_OPEN_SIZES);
  EXPECT_EQ(text.Measure("2048", 20), first) << "a closed size opens again";
}

TEST(TextMeasure, MissingFontIsAnErrorNotACrash) {
  TextMeasure text("/nonexistent/font.ttf");
  EXPECT_FALSE(text.ok());
  EXPECT_NE(text.error().find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_EQ(text.Measure("abc", 20), glm::ivec2(0, 0));
  EXPECT_EQ(text.LineHeight(20), 0);
}

}  // namespace
}  // namespace sph
