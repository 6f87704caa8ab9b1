// Layout groups and size fitters place children inside padding, by alignment.
#include <functional>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// Builds small containers of plain children, runs a layout pass and compares the resulting screen
// rectangles with ones worked out by hand. The table test gives each case its own fixture, adds
// the children first, then lets the case attach and set up its layout group before the pass.
// Rectangles are in pixels with y upwards from the lower-left corner, so a child at the top has
// the larger y. The later tests cover hidden children and a size fitter working with or without a
// group.
struct LayoutCase {
  const char* name;
  int children;
  std::function<void(GameObject& container)> configure;
  std::vector<Rect> expected;  // child screen rectangles, pixels
};

// Both directions share one set of fields, so only the component type differs. In the 400 x 200
// container the padding leaves 380 x 190 for children. In the first row case x runs 10, then 10 +
// 50 + 5 = 65, then 65 + 80 + 5 = 150.
void Row(GameObject& o, TextAnchor align, bool expandW, bool expandH, bool controlW, bool controlH, bool vertical) {
  HorizontalOrVerticalLayoutGroup* g;
  if (vertical) {
    g = o.AddComponent<VerticalLayoutGroup>();
  } else {
    g = o.AddComponent<HorizontalLayoutGroup>();
  }
  g->padding = {10, 10, 5, 5};
  g->spacing = 5;
  g->childAlignment = align;
  g->childForceExpandWidth = expandW;
  g->childForceExpandHeight = expandH;
  g->childControlWidth = controlW;
  g->childControlHeight = controlH;
}

// Without a fixed column count, three cells fit a 400-wide container: 3 x 100 + 2 x 10 = 320,
// while a fourth would need 430. The fourth child therefore starts the second row, at y 150 - 50 -
// 10 = 90.
GridLayoutGroup* Grid(GameObject& o) {
  auto* g = o.AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  return g;
}

// Free width in the rows is 380 - 190 - 10 = 180. Centring puts half of it, 90, before the first
// child, giving x = 100. Expanding adds 60 to each slot, making them 110, 140 and 120 wide.
// Lower-right alignment then sets the first child at 10 + 110 - 50 = 70, while a row that controls
// sizes stretches the children to fill those slots.
TEST(LayoutGroups, PlaceChildrenInThePaddedArea) {
  // A 400 × 200 container at the screen's lower-left corner; children sized
  // 50×20, 80×30, 60×40 (the grid resizes them to its cells).
  const std::vector<LayoutCase> cases = {
      {"row, upper left", 3,
       [](GameObject& o) { Row(o, TextAnchor::UPPER_LEFT, false, false, false, false, false); },
       {{10, 175, 50, 20}, {65, 165, 80, 30}, {150, 155, 60, 40}}},
      {"row, middle centre", 3,
       [](GameObject& o) { Row(o, TextAnchor::MIDDLE_CENTER, false, false, false, false, false); },
       {{100, 90, 50, 20}, {155, 85, 80, 30}, {240, 80, 60, 40}}},
      {"row, lower right, slots share the free width", 3,
       [](GameObject& o) { Row(o, TextAnchor::LOWER_RIGHT, true, true, false, false, false); },
       {{70, 5, 50, 20}, {185, 5, 80, 30}, {330, 5, 60, 40}}},
      {"row sizing its children", 3,
       [](GameObject& o) { Row(o, TextAnchor::UPPER_LEFT, true, true, true, true, false); },
       {{10, 5, 110, 190}, {125, 5, 140, 190}, {270, 5, 120, 190}}},
      {"column, upper centre", 3,
       [](GameObject& o) { Row(o, TextAnchor::UPPER_CENTER, false, false, false, false, true); },
       {{175, 175, 50, 20}, {160, 140, 80, 30}, {170, 95, 60, 40}}},
      {"grid filling rows from the upper left", 5, [](GameObject& o) { Grid(o); },
       {{0, 150, 100, 50}, {110, 150, 100, 50}, {220, 150, 100, 50}, {0, 90, 100, 50}, {110, 90, 100, 50}}},
      {"grid of two columns from the lower right, centred", 5,
       [](GameObject& o) {
         // Five children in two columns make three rows, a block of 210 x 170. Centring leaves 95
         // at the sides and 15 above and below, so the first cell, at the lower right, is at x =
         // 95 + 110 = 205, y = 15, and later rows go upwards.
         GridLayoutGroup* g = Grid(o);
         g->constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
         g->startCorner = GridLayoutGroup::Corner::LOWER_RIGHT;
         g->childAlignment = TextAnchor::MIDDLE_CENTER;
       },
       {{205, 15, 100, 50}, {95, 15, 100, 50}, {205, 75, 100, 50}, {95, 75, 100, 50}, {205, 135, 100, 50}}},
  };
  // Indexed by child number, so a case may have at most five children unless this list grows too.
  const glm::vec2 sizes[] = {{50, 20}, {80, 30}, {60, 40}, {50, 20}, {50, 20}};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    struct F : UiFixture {
      void TestBody() override {}
    } f;
    GameObject* box = CreateUiObject("box", f.Root());
    uitest::Place(box, {200, 100}, {400, 200});
    std::vector<RectTransform*> kids;
    for (int i = 0; i < c.children; ++i) {
      kids.push_back(CreateUiObject("child", box->transform())->GetComponent<RectTransform>());
      kids.back()->SetSizeDelta(sizes[i]);
    }
    c.configure(*box);
    Canvas::ForceUpdateCanvases();
    // An assertion that stops the test, because the loop below indexes expected by child number.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      const Rect r = kids[i]->ScreenRect();
      EXPECT_NEAR(r.x, c.expected[i].x, 1e-3f);
      EXPECT_NEAR(r.y, c.expected[i].y, 1e-3f);
      EXPECT_NEAR(r.width, c.expected[i].width, 1e-3f);
      EXPECT_NEAR(r.height, c.expected[i].height, 1e-3f);
    }
  }
}

TEST_F(UiFixture, HiddenChildrenTakeNoPlace) {
  GameObject* box = CreateUiObject("box", Root());
  uitest::Place(box, {200, 100}, {400, 200});
  auto* g = box->AddComponent<HorizontalLayoutGroup>();
  // With expansion on, the children would share the spare width and their positions would not show
  // plainly how many are counted.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  RectTransform* a = CreateUiObject("a", box->transform())->GetComponent<RectTransform>();
  GameObject* hidden = CreateUiObject("b", box->transform());
  RectTransform* c = CreateUiObject("c", box->transform())->GetComponent<RectTransform>();
  hidden->SetActive(false);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(a->ScreenRect().x, 0);
  // Children are 100 wide by default, so c sits straight after a. Once b is shown it takes the
  // next 100 and pushes c to 200.
  EXPECT_FLOAT_EQ(c->ScreenRect().x, 100);
  hidden->SetActive(true);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(c->ScreenRect().x, 200);
}

// A paging strip: pages sized to the viewport, laid out left to right on a
// content node whose width follows its pages and whose pages fill its height.
TEST_F(UiFixture, ContentWidthFollowsItsPages) {
  GameObject* viewport = CreateUiObject("viewport", Root());
  uitest::Place(viewport, {360, 640}, {300, 400});
  GameObject* content = CreateUiObject("content", viewport->transform());
  RectTransform* crt = content->GetComponent<RectTransform>();
  crt->SetAnchors({0, 0}, {0, 1});
  // With the pivot on the left edge, the fitter's growth goes to the right and the first page
  // stays at the viewport's left edge.
  crt->SetPivot({0, 0.5f});
  crt->SetSizeDelta({0, 0});
  crt->SetAnchoredPosition({0, 0});
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->childAlignment = TextAnchor::MIDDLE_LEFT;
  row->childForceExpandWidth = false;
  // The pages are made only 10 high. Control and expansion together stretch them to the content's
  // height, which the anchors tie to the viewport's 400.
  row->childControlHeight = true;
  row->childForceExpandHeight = true;
  content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
  std::vector<RectTransform*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(CreateUiObject("page", content->transform())->GetComponent<RectTransform>());
    pages.back()->SetSizeDelta({300, 10});
  }
  engine.RunFrames(1);
  // Three pages of 300 with no padding or spacing.
  EXPECT_FLOAT_EQ(crt->rect().width, 900);
  const Rect third = pages[2]->ScreenRect();
  // The viewport's left edge is 360 - 150 = 210, and two pages come before this one. Its foot is
  // at 640 - 200 = 440.
  EXPECT_FLOAT_EQ(third.x, 210 + 600);
  EXPECT_FLOAT_EQ(third.y, 440);
  EXPECT_FLOAT_EQ(third.height, 400);
}

TEST_F(UiFixture, LabelSizedToItsText) {
  GameObject* label = CreateUiObject("label", Root());
  Text* text = label->AddComponent<Text>();
  text->text = "Next";
  text->fontSize = 40;
  auto* fit = label->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
  engine.RunFrames(1);
  // Four characters at 0.55 of the font size give 88, and one line at 1.15 of it gives 46.
  EXPECT_NEAR(label->GetComponent<RectTransform>()->rect().width, 4 * 0.55f * 40, 1e-3f);
  EXPECT_NEAR(label->GetComponent<RectTransform>()->rect().height, 1.15f * 40, 1e-3f);
}

}  // namespace
