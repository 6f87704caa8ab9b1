// The layout check over small pages: each fault it must name, and the
// arrangements that are on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiFixture.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTester.h"

namespace {

using sph::LayoutCheck;
using sph::LayoutProblem;

struct BottomStrip final : sph::EngineSystem {
  float pixels = 0.0f;
  sph::ScreenInsets CoveredInsets(glm::ivec2) const override { return {pixels, 0.0f}; }
};

struct LayoutCheckTest : uitest::UiFixture {
  BottomStrip* strip = engine.AddSystem<BottomStrip>();
  sph::GameObject* page = Panel("Page", {360, 640}, {720, 1280});

  sph::Text* Label(const std::string& name, sph::Transform* parent, glm::vec2 centre, glm::vec2 box, std::string text,
                   int size = 40) {
    sph::GameObject* o = sph::CreateUiObject(name, parent);
    uitest::Place(o, centre, box);
    auto* t = o->AddComponent<sph::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = sph::TextAnchor::MIDDLE_CENTER;
    return t;
  }
  std::string Problems() {
    std::string all;
    for (const LayoutProblem& p : LayoutCheck::Run(engine)) all += p.ToString() + "\n";
    return all;
  }
};

TEST_F(LayoutCheckTest, AWellLaidPageHasNoProblems) {
  // A dialog with a title, a button with its caption, a second button
  // inside the first one's panel on purpose, and a full-page backdrop button.
  sph::GameObject* dialog = Panel("dialog", {360, 640}, {600, 500}, page->transform());
  Label("title", dialog->transform(), {300, 420}, {560, 80}, "Time out");
  int clicks = 0;
  sph::Button* ok = MakeButton("ok", {300, 100}, {260, 90}, &clicks, dialog->transform());
  Label("caption", ok->transform(), {130, 45}, {240, 80}, "OK");
  MakeButton("inner", {130, 45}, {60, 60}, &clicks, ok->transform());
  // A short line in a wide box between two buttons, and a title over a
  // full-page tap area: only where the lines are drawn counts.
  Label("tip", page->transform(), {360, 300}, {600, 80}, "Tap to play");
  MakeButton("left", {100, 300}, {100, 100}, &clicks, page->transform());
  MakeButton("right", {620, 300}, {100, 100}, &clicks, page->transform());
  sph::Button* backdrop = MakeButton("backdrop", {360, 1100}, {720, 300}, &clicks, page->transform());
  Label("hint", backdrop->transform()->Parent(), {360, 1100}, {600, 80}, "Tap anywhere");
  strip->pixels = 100.0f;
  EXPECT_EQ(Problems(), "");
}

TEST_F(LayoutCheckTest, NamesThePageAndTheItems) {
  struct Case {
    const char* what;
    std::function<void(LayoutCheckTest&)> build;
    const char* expected;
  };
  int clicks = 0;
  const std::vector<Case> cases = {
      {"text wider than its box",
       [](LayoutCheckTest& f) { f.Label("title", f.page->transform(), {360, 900}, {200, 80}, "Reward earned at last", 40); },
       "Canvas/Page: Canvas/Page/title: text 259 wide in a box 200 wide"},
      {"lines taller than their box",
       [](LayoutCheckTest& f) { f.Label("tip", f.page->transform(), {360, 900}, {600, 60}, "one\ntwo\nthree", 40); },
       "Canvas/Page: Canvas/Page/tip: text 138 high in a box 60 high"},
      {"text past the dialog it sits on",
       [](LayoutCheckTest& f) {
         sph::GameObject* d = f.Panel("dialog", {360, 640}, {300, 300}, f.page->transform());
         f.Label("title", d->transform(), {150, 250}, {600, 80}, "A title far too long", 40);
       },
       "Canvas/Page: Canvas/Page/dialog/title: text 400 px wide runs past Canvas/Page/dialog (300 px wide)"},
      {"two buttons overlapping",
       [&clicks](LayoutCheckTest& f) {
         f.MakeButton("a", {300, 300}, {200, 100}, &clicks, f.page->transform());
         f.MakeButton("b", {450, 300}, {200, 100}, &clicks, f.page->transform());
       },
       "Canvas/Page: Canvas/Page/a overlaps Canvas/Page/b by 50 x 100 px"},
      {"a label's line running over the button beside it",
       [&clicks](LayoutCheckTest& f) {
         f.Label("tip", f.page->transform(), {360, 300}, {600, 80}, "Tap to play and win a lot", 40);
         f.MakeButton("side", {620, 300}, {100, 100}, &clicks, f.page->transform());
       },
       "Canvas/Page: Canvas/Page/tip: text runs over Canvas/Page/side by 35 x 46 px"},
      {"a button off the screen",
       [&clicks](LayoutCheckTest& f) { f.MakeButton("edge", {700, 600}, {200, 100}, &clicks, f.page->transform()); },
       "Canvas/Page: Canvas/Page/edge (600, 550) 200 x 100 reaches off the screen"},
  };
  for (const Case& c : cases) {
    // A fresh page per case.
    page->SetActive(false);
    page = Panel("Page", {360, 640}, {720, 1280});
    c.build(*this);
    EXPECT_EQ(Problems(), std::string(c.expected) + "\n") << c.what;
  }
}

TEST_F(LayoutCheckTest, AButtonUnderTheBannerIsNamedAndOneCoveredByAPageIsNot) {
  int clicks = 0;
  sph::Button* low = MakeButton("low", {360, 60}, {300, 90}, &clicks, page->transform());
  strip->pixels = 100.0f;
  // Laid out above the strip it is clear; pushed below the canvas it is not.
  EXPECT_EQ(Problems(), "");
  low->GetComponent<sph::RectTransform>()->SetAnchoredPosition({360, -20});
  EXPECT_EQ(Problems(), "Canvas/Page: Canvas/Page/low (194, 40) 277 x 83 lies under the banner's strip\n");
  // A page on top takes the finger: what is under it is not checked.
  low->GetComponent<sph::RectTransform>()->SetAnchoredPosition({360, 200});
  MakeButton("edge", {700, 600}, {200, 100}, &clicks, page->transform());
  EXPECT_NE(Problems(), "");
  Label("tip", page->transform(), {360, 400}, {600, 80}, "Tap to play");
  Panel("Cover", {360, 640}, {720, 1280});
  EXPECT_EQ(Problems(), "");
  // Nor the lines it hides, whatever the page on top puts over them.
  MakeButton("over", {360, 400}, {200, 100}, &clicks, engine.Find("Cover")->transform());
  EXPECT_EQ(Problems(), "");
}

TEST_F(LayoutCheckTest, TextScrolledOutOfItsViewIsNotChecked) {
  sph::GameObject* view = Panel("view", {360, 640}, {400, 400}, page->transform());
  view->AddComponent<sph::RectMask2D>();
  sph::GameObject* content = sph::CreateUiObject("content", view->transform());
  uitest::Place(content, {200, 200}, {400, 400});
  Label("away", content->transform(), {900, 200}, {380, 80}, "the next page's title");
  EXPECT_EQ(Problems(), "");
  Label("here", content->transform(), {200, 200}, {380, 80}, "a title much longer than the view is wide");
  EXPECT_NE(Problems().find("Canvas/Page/view/content/here: text"), std::string::npos) << Problems();
}

}  // namespace
