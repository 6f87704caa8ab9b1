// A horizontal scroll area of three 300-wide pages behind a 300 × 400 viewport.
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTester.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// The content is 900 - 300 = 600 pixels wider than the viewport, and that difference is the whole
// scroll range. Inertia is off and movement clamped, so a position read right after a drag is
// exact; tests that need otherwise change the fields themselves.
struct PagesFixture : UiFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  int clicks = 0;

  PagesFixture() {
    GameObject* view = Panel("view", {360, 640}, {300, 400});  // x 210..510 on screen
    GameObject* c = CreateUiObject("content", view->transform());
    content = c->GetComponent<RectTransform>();
    // Anchors and pivot sit on the viewport's left edge, so the anchored x is 0 on the first page
    // and -600 on the last.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({900, 0});
    content->SetAnchoredPosition({0, 0});
    MakeButton("pageBtn", {150, 200}, {200, 100}, &clicks, c->transform());
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::CLAMPED;
    scroll->inertia = false;
  }
};

TEST_F(PagesFixture, DragMovesTheContentWithinItsEnds) {
  // Only the 100 pixels to the left count: vertical scrolling is off, so the 60 in y change
  // nothing.
  UiTester::Drag({400, 640}, {300, 700});  // from the button: the drag scrolls instead of clicking
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(-100, 0));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 100.0f / 600.0f, 1e-5f);
  EXPECT_EQ(clicks, 0);
  // 800 pixels left from -100 would reach -900, but the clamp holds it at -600.
  UiTester::Drag({400, 640}, {-400, 640});
  EXPECT_EQ(content->anchoredPosition().x, -600);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
  UiTester::Drag({250, 640}, {1250, 640});
  EXPECT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(PagesFixture, NormalizedPositionMovesTheContent) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_EQ(content->anchoredPosition().x, -300);
}

TEST_F(PagesFixture, InertiaCarriesOnAndStopsAtTheEnd) {
  scroll->inertia = true;
  UiTester::Drag({500, 640}, {300, 640}, 2);  // 100 px a frame
  const float released = content->anchoredPosition().x;
  engine.RunFor(0.5);
  EXPECT_LT(content->anchoredPosition().x, released - 50);
  engine.RunFor(10.0);
  EXPECT_GE(content->anchoredPosition().x, -600.0f);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(PagesFixture, ElasticOvershootSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::ELASTIC;
  // The pointer stays down while the pull is measured, because the spring back to 0 is tested from
  // the release on.
  input->Press({300, 640});
  input->MoveTo({400, 640});
  engine.RunFrames(2);
  const float pulled = content->anchoredPosition().x;
  EXPECT_GT(pulled, 0.0f);
  EXPECT_LT(pulled, 100.0f);  // the pull gives less than the pointer moved
  input->Release();
  engine.RunFor(1.0);
  EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.01f);
}

}  // namespace
