// Rectangles from anchors, pivots and the canvas scale; the Transform kept in step.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace sph;

namespace {

// Checks the arithmetic that turns anchors, pivot, size delta and canvas scale into pixel
// rectangles, and that the Transform and the rectangle follow each other. A table test builds an
// engine and canvas per screen size and compares one node with hand-worked numbers. The fixture
// tests then change a single node by script, resize, reparenting or rotation. Some read the result
// at once and others run a frame first, and that difference is part of what they check.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// The anchors are fractions of the parent, while anchored and sizeDelta are in canvas units. The
// screen field is in pixels, after the canvas scale is applied.
struct RectCase {
  const char* name;
  int screenW, screenH;
  float match;          // canvas match: 0 width, 1 height
  bool inBottomStrip;   // under a full-width strip 200 units high along the bottom edge
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect screen;          // expected, pixels
};

TEST(RectTransform, ScreenRectFromAnchorsAndCanvasScale) {
  // Scales are taken against a 720 x 1280 reference. A 1080-wide screen matched by width gives
  // 1.5, so 100 x 50 becomes 150 x 75 around (540, 960), starting at (465, 922.5). Matched by
  // height, 1800 / 1280 gives 1.40625. Half-way between a width scale of 2 and a height scale of 1
  // the result is the square root of 2, not 1.5.
  const std::vector<RectCase> cases = {
      {"centred, reference screen", 720, 1280, 0, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
       {310, 615, 100, 50}},
      {"centred, 1.5x screen", 1080, 1920, 0, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
       {465, 922.5f, 150, 75}},
      {"stretched with margins, taller phone keeps width", 720, 1600, 0, false, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0},
       {-40, -40}, {20, 20, 680, 1560}},
      {"top-right corner, 2x screen", 1440, 2560, 0, false, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100},
       {1220, 2340, 200, 200}},
      {"match height on a wide screen", 1080, 1800, 1, false, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100},
       {14.0625f, 28.125f, 140.625f, 140.625f}},
      {"half-way match blends the scales", 1440, 1280, 0.5f, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100},
       {0, 0, 141.4214f, 141.4214f}},
      {"anchored to its parent's top-left", 720, 1280, 0, true, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {50, 50},
       {0, 150, 50, 50}},
      {"stretched across its parent, offset up", 720, 1280, 0, true, {0, 0}, {1, 1}, {.5f, .5f}, {0, 10},
       {-20, -20}, {10, 20, 700, 180}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineOptions opt;
    opt.screenWidth = c.screenW;
    opt.screenHeight = c.screenH;
    // Made before the canvas objects, which are created without being handed an engine, and
    // rebuilt per case so that the screen size comes from the options.
    Engine engine(opt);
    GameObject* root = CreateUiObject("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    Canvas::ForceUpdateCanvases();
    Transform* parent = root->transform();
    if (c.inBottomStrip) {
      RectTransform* strip = CreateUiObject("strip", parent)->GetComponent<RectTransform>();
      strip->SetAnchors({0, 0}, {1, 0});
      // The pivot at the foot makes the 200 units grow upwards from the screen's edge. A 50-unit
      // node hung from the strip's top-left corner then starts at y = 200 - 50 = 150.
      strip->SetPivot({.5f, 0});
      strip->SetSizeDelta({0, 200});
      strip->SetAnchoredPosition({0, 0});
      parent = strip->transform();
    }
    RectTransform* rt = CreateUiObject("node", parent)->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    ExpectRect(rt->ScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    // The node's world position is its pivot in screen pixels.
    const glm::vec2 pivotOnScreen = c.screen.min() + c.screen.size() * c.pivot;
    // In the top-right case the pivot is (1, 1), so the position is the far corner: 1220 + 200 =
    // 1420 and 2340 + 200 = 2540.
    EXPECT_NEAR(rt->transform()->Position().x, pivotOnScreen.x, 1e-3f);
    EXPECT_NEAR(rt->transform()->Position().y, pivotOnScreen.y, 1e-3f);
  }
}

// Members are built in declaration order: the engine comes first, then the root that canvas and
// node are attached to. The tests rely on the node's defaults, 100 x 100 and centred on its
// parent, wherever they set nothing else.
struct CanvasFixture : ::testing::Test {
  Engine engine;
  GameObject* root = CreateUiObject("Canvas");
  Canvas* canvas = root->AddComponent<Canvas>();
  RectTransform* node = CreateUiObject("node", root->transform())->GetComponent<RectTransform>();
};

TEST_F(CanvasFixture, TransformMovedByCodeMovesTheNode) {
  node->SetAnchoredPosition({10, 20});
  node->transform()->SetLocalPosition(node->transform()->LocalPosition() + glm::vec3(5, -5, 0));  // as a tween does
  EXPECT_EQ(node->anchoredPosition(), glm::vec2(15, 15));
  engine.RunFrames(1);  // a layout pass keeps the move
  EXPECT_EQ(node->anchoredPosition(), glm::vec2(15, 15));
  ExpectRect(node->ScreenRect(), 325, 605, 100, 100);
  // Scale on the Transform scales the rectangle on screen about the pivot.
  node->transform()->SetLocalScale({3, 4, 1});
  // The pivot stays at (375, 655). The width of 300 and height of 400 spread evenly around it,
  // giving 375 - 150 = 225 and 655 - 200 = 455.
  ExpectRect(node->ScreenRect(), 225, 455, 300, 400);
}

TEST_F(CanvasFixture, ScreenResizeRescalesOnTheNextPass) {
  node->SetAnchors({1, 0}, {1, 0});
  node->SetPivot({1, 0});
  node->SetAnchoredPosition({0, 0});
  Screen::SetSize(1080, 1920);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  // The node's right edge is held at 1080 and its 100 units become 150 pixels, so it starts at
  // 930.
  ExpectRect(node->ScreenRect(), 930, 0, 150, 150);
}

TEST_F(CanvasFixture, ResizingAParentMovesStretchedChildren) {
  node->SetAnchors({0, 0}, {0, 0});
  node->SetPivot({0, 0});
  node->SetSizeDelta({200, 200});
  RectTransform* child = CreateUiObject("child", node->transform())->GetComponent<RectTransform>();
  child->SetAnchors({0, 0}, {1, 1});
  child->SetSizeDelta({0, 0});
  child->SetAnchoredPosition({0, 0});
  node->SetSizeDelta({300, 100});
  // Read with no frame in between, so a stretched child has to follow its parent's new size at
  // once.
  ExpectRect(child->ScreenRect(), 0, 0, 300, 100);
}

TEST_F(CanvasFixture, ReparentingKeepsTheLayoutOrTheWorldPlaceAsAsked) {
  RectTransform* other = CreateUiObject("other", root->transform())->GetComponent<RectTransform>();
  other->SetAnchors({0, 0}, {0, 0});
  other->SetPivot({0, 0});
  other->SetAnchoredPosition({100, 100});
  node->SetAnchoredPosition({0, 0});
  const Rect before = node->ScreenRect();
  // True keeps the place on screen and rewrites the anchored position: the node's pivot at (360,
  // 640) less the new anchor point gives (210, 490).
  node->transform()->SetParent(other->transform(), true);
  ExpectRect(node->ScreenRect(), before.x, before.y, before.width, before.height);
  EXPECT_EQ(node->anchoredPosition(), glm::vec2(210, 490));  // from the new anchor point, (150, 150) on screen
  // False keeps the anchored position and lets the node move. From the canvas centre, 360 + 210 -
  // 50 = 520 and 640 + 490 - 50 = 1080.
  node->transform()->SetParent(root->transform(), false);
  engine.RunFrames(1);
  EXPECT_EQ(node->anchoredPosition(), glm::vec2(210, 490));
  ExpectRect(node->ScreenRect(), 520, 1080, 100, 100);
}

TEST_F(CanvasFixture, PointOnARotatedNode) {
  node->SetSizeDelta({200, 100});
  // A quarter turn makes the node's own x axis point up the screen, so 90 pixels above the centre
  // reads as local x 90, within the half width of 100. Unturned, that point would be outside the
  // half height of 50.
  node->transform()->SetLocalEulerAngles({0, 0, 90});
  glm::vec2 local;
  ASSERT_TRUE(node->ScreenPointToLocalPoint({360, 730}, &local));  // 90 px above the centre
  EXPECT_NEAR(local.x, 90, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(node->ContainsScreenPoint({360, 730}));
  EXPECT_FALSE(node->ContainsScreenPoint({440, 640}));  // 80 px right: outside the turned 100-unit height
  node->transform()->SetLocalScale({0, 0, 0});
  // At zero scale the node covers no area, so not even the point on its pivot counts as inside.
  EXPECT_FALSE(node->ContainsScreenPoint({360, 640}));
}

}  // namespace
