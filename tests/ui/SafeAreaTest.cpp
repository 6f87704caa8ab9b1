// A strip drawn over the bottom of the screen (as a banner is): the canvas
// lays out above it and taps inside it reach nothing of the interface.
#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"
#include "platform/ui/UiTester.h"

namespace {

struct BottomStrip final : sph::EngineSystem {
  float pixels = 0.0f;
  sph::ScreenInsets CoveredInsets(glm::ivec2) const override { return {pixels, 0.0f}; }
};

struct SafeArea : uitest::UiFixture {
  BottomStrip* strip = engine.AddSystem<BottomStrip>();
  int clicks = 0;
  sph::Button* button = nullptr;

  // A button whose foot stands on the canvas's bottom edge, centred.
  SafeArea() {
    button = MakeButton("foot", {0.0f, 0.0f}, {300.0f, 90.0f}, &clicks);
    sph::RectTransform* rt = button->gameObject()->GetComponent<sph::RectTransform>();
    rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
  }
  sph::Rect OnScreen() {
    sph::Canvas::ForceUpdateCanvases();
    return button->gameObject()->GetComponent<sph::RectTransform>()->ScreenRect();
  }
};

TEST_F(SafeArea, CanvasKeepsTheWholeReferenceHeightAboveTheStrip) {
  EXPECT_FLOAT_EQ(OnScreen().y, 0.0f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);

  strip->pixels = 128.0f;
  const sph::Rect r = OnScreen();
  EXPECT_FLOAT_EQ(r.y, 128.0f);
  // 1152 of 1280 pixels left: the canvas shrinks to 0.9 and widens to 800 units.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.9f);
  EXPECT_FLOAT_EQ(canvas->canvasSize().x, 800.0f);
  EXPECT_FLOAT_EQ(canvas->canvasSize().y, 1280.0f);
  EXPECT_NEAR(r.center().x, 360.0f, 1e-3f);
  EXPECT_EQ(sph::UiTester::WhyNotClear(button->gameObject()), "");

  strip->pixels = 0.0f;
  EXPECT_FLOAT_EQ(OnScreen().y, 0.0f);
}

TEST_F(SafeArea, TapsInsideTheStripReachNothing) {
  // A screen-wide button reaching down into the strip.
  int wide = 0;
  sph::Button* under = MakeButton("under", {360.0f, 40.0f}, {720.0f, 400.0f}, &wide);
  under->transform()->SetSiblingIndex(0);
  strip->pixels = 100.0f;
  sph::Canvas::ForceUpdateCanvases();
  TapAt({100.0f, 60.0f});
  EXPECT_EQ(wide, 0);
  TapAt({100.0f, 140.0f});
  EXPECT_EQ(wide, 1);
}

TEST_F(SafeArea, ClearCheckNamesWhatHidesAControl) {
  strip->pixels = 100.0f;
  sph::RectTransform* rt = button->gameObject()->GetComponent<sph::RectTransform>();
  rt->SetAnchoredPosition({0.0f, -60.0f});
  EXPECT_NE(sph::UiTester::WhyNotClear(button->gameObject()).find("Canvas/foot at (221, 44) 276 x 82 is under the bottom strip of 100 px"), std::string::npos)
      << sph::UiTester::WhyNotClear(button->gameObject());
  rt->SetAnchoredPosition({0.0f, 20.0f});
  uitest::Place(sph::CreateUiObject("cover", Root()), {360.0f, 200.0f}, {720.0f, 400.0f})
      ->gameObject()->AddComponent<sph::Image>();
  EXPECT_EQ(sph::UiTester::WhyNotClear(button->gameObject()), "Canvas/foot is covered at its centre by Canvas/cover");
}

}  // namespace
