// The guide's sliding pages and the runner guide's Next/Start button.
#include <string>

#include "core/PrefKeys.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "runner/GameManager.h"
#include "screens/NoobGuide.h"
#include "screens/PageView.h"
#include "screens/UIManager.h"
#include "tests/screens/ScreensFixture.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;
using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Builds a guide of three pages by hand, moves it by drags, MoveLeft and the guide's Step, and
// reads back the page number, the dots, the content position and the button text. PageView keeps
// the page number and the position to slide to, and NoobGuide's button follows that page. Pages
// count from 1 and the target is WIDTH * (1 - page), so page 3 lies at -1200. The panel starts
// hidden, so the tests that use it call Show first.
constexpr float WIDTH = 600.0f;

// A guide page: the view (child 0) with three pages, the dots (child 1), the
// button and its loading labels.
struct GuideFixture : ScreensFixture {
  GameObject* panel = nullptr;
  GameObject* view = nullptr;
  GameObject* next = nullptr;
  PageView* pages = nullptr;
  NoobGuide* guide = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  sph::ToggleGroup* group = nullptr;
  // The toggle is switched off without notifying, so making a dot sets off no change; lighting the
  // right one is left to the page view.
  sph::Prefab dot{"toggle", [](GameObject& root) {
                    sph::EnsureRectTransform(&root);
                    root.AddComponent<sph::Toggle>()->SetIsOnWithoutNotify(false);
                  }};

  GuideFixture() {
    gm = Node("GameManager")->AddComponent<GameManager>();
    GameObject* canvas = Node("Canvas");
    sph::EnsureRectTransform(canvas)->SetSizeDelta({720.0f, 1280.0f});
    ui = canvas->AddComponent<UIManager>();
    panel = Node("PopupNoobGuidePanel", canvas);
    // Hidden until Show, so the wiring below is complete before the guide is first seen.
    panel->SetActive(false);
    sph::RectTransform* prt = sph::EnsureRectTransform(panel);
    prt->SetAnchors({0, 0}, {1, 1});
    prt->SetSizeDelta({0, 0});
    view = Node("view", panel);
    sph::EnsureRectTransform(view)->SetSizeDelta({WIDTH, 800.0f});
    GameObject* content = Node("content", view);
    for (int i = 0; i < 3; ++i) Node("page" + std::to_string(i), content);
    // Needed before the page view starts, because a PageView without a scroll area on its object
    // disables itself.
    auto* area = view->AddComponent<sph::ScrollRect>();
    area->content = sph::EnsureRectTransform(content);
    GameObject* dots = Node("dots", panel);
    group = dots->AddComponent<sph::ToggleGroup>();
    // One dot is placed by hand and the page view adds the other two, which is why the second of
    // the three is named "toggle_0".
    sph::Instantiate(dot, dots->transform())->GetComponent<sph::Toggle>()->SetGroup(group);
    pages = view->AddComponent<PageView>();
    pages->toggleTemplate = dot;
    next = ButtonNode("nextBtn", panel);
    Label("Text", next)->text = "Next";
    next->SetActive(false);
    guide = panel->AddComponent<NoobGuide>();
    guide->startBtn = next;
    guide->loadingTxt = Label("loadingTxt", panel);
    guide->dotTxt = Label("dotTxt", panel);
    ui->PopupNoobGuidePanel = panel;
    engine.Frame(FRAME);
  }

  void Show() {
    panel->SetActive(true);
    Run(0.1);
  }
  float Content() const { return pages->ContentPosition(); }
  void SetContent(float x) { pages->scrollArea->content->SetAnchoredPosition({x, 0.0f}); }
  // A drag that leaves the content `fraction` of a page width left of where it was.
  void DragLeft(float fraction) {
    // The event carries no position, so the page turn is decided by where the content lies when
    // the drag ends.
    sph::PointerEventData e;
    pages->OnBeginDrag(e);
    // Measured from the target, not from the current position, so an unfinished slide does not
    // alter the result. From page 2, a fraction of 0.4 gives -600 - 240 = -840; a negative
    // fraction drags to the right.
    SetContent(pages->targetHorizontalPosition - fraction * WIDTH);
    pages->OnEndDrag(e);
  }
  // Gives the place of the lit dot counted from 1, to compare with selectPage, or 0 when none is
  // lit. If several were lit, the last would count.
  int OnToggle() const {
    int at = 0, i = 0;
    for (auto* t : group->Toggles()) {
      ++i;
      if (t->isOn()) at = i;
    }
    return at;
  }
  std::string ButtonText() const { return std::string(guide->getButtonText()); }
};

TEST_F(GuideFixture, PagesAreLaidOutOneViewWideWithOneDotEach) {
  Show();
  EXPECT_EQ(pages->totalPage, 3);
  EXPECT_EQ(pages->rectSize, glm::vec2(WIDTH, 800.0f));
  EXPECT_EQ(group->Toggles().size(), 3u);
  EXPECT_EQ(group->Toggles()[1]->gameObject()->name(), "toggle_0");
  EXPECT_EQ(OnToggle(), 1);
  EXPECT_FLOAT_EQ(pages->targetHorizontalPosition, 0.0f);
  sph::Transform* content = pages->scrollArea->content->transform();
  EXPECT_FLOAT_EQ(sph::RectTransformOf(content->GetChild(2)->gameObject())->anchoredPosition().x, 2 * WIDTH);
}

TEST_F(GuideFixture, ADragSnapsBackOrTurnsOnePageClampedAtTheEnds) {
  Show();
  struct Case {
    float fraction;  // of a page width, to the left
    int page;
  };
  // In order, each from the page the row before left.
  const Case cases[] = {{0.2f, 1}, {0.4f, 2}, {-0.4f, 1}, {-0.4f, 1}, {0.4f, 2}, {0.4f, 3}, {0.4f, 3}, {0.31f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    DragLeft(c.fraction);
    EXPECT_EQ(pages->selectPage, c.page);
    EXPECT_FLOAT_EQ(pages->targetHorizontalPosition, WIDTH * static_cast<float>(1 - c.page));
    EXPECT_EQ(OnToggle(), c.page);
  }
  EXPECT_TRUE(pages->isTouch);
  EXPECT_FALSE(pages->isDrag);
}

TEST_F(GuideFixture, TheContentSlidesTowardTheCurrentPageOnlyWhenNotDragged) {
  Show();
  // The content moves left, so the page number goes up, here from 1 to 2.
  pages->MoveLeft(false);
  Run(0.1);
  const float part = Content();
  EXPECT_LT(part, 0.0f);
  // After 0.1 s the content must be on its way but not there yet, which rules out a jump.
  EXPECT_GT(part, -WIDTH);
  Run(3.0);
  EXPECT_NEAR(Content(), -WIDTH, 1.0f);
  sph::PointerEventData e;
  pages->OnBeginDrag(e);
  // Away from the target of -600, so half a second of sliding would show if the drag did not hold
  // it.
  SetContent(-100.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(Content(), -100.0f) << "a drag holds the content";
}

TEST_F(GuideFixture, TheButtonReadsNextUntilTheLastPageThenStart) {
  Show();
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GUIDE, 0), 1);
  EXPECT_FALSE(next->activeSelf()) << "no ad: the button waits";
  // Show has already run 0.1 s, so this reaches about 7.0 s and the next run 7.2 s, one on each
  // side of the moment the button appears.
  Run(6.9);
  EXPECT_FALSE(next->activeSelf()) << "it waits 7 s";
  Run(0.2);
  ASSERT_TRUE(next->activeSelf());
  EXPECT_EQ(ButtonText(), "Next");
  EXPECT_FALSE(guide->loadingTxt->gameObject()->activeSelf());
  guide->Step();
  EXPECT_EQ(pages->selectPage, 2);
  guide->Step();
  EXPECT_EQ(pages->selectPage, 3);
  // The label gets a few frames to follow the page before it is read.
  Run(0.05);
  EXPECT_EQ(ButtonText(), "Start");
  DragLeft(-0.4f);
  Run(0.05);
  EXPECT_EQ(ButtonText(), "Next") << "a drag back to page 2";
}

TEST_F(GuideFixture, StartWithoutAnAdHandsTheOutcomeOverAndCloses) {
  Show();
  pages->MoveLeft(false);
  pages->MoveLeft(false);
  // Step is called directly, since the button is still hidden this early. On page 3 it ends the
  // guide instead of turning a page.
  guide->Step();
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::GUIDE_AD_NO_READY);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GuideFixture, EveryShowingStoresTheGuideKey) {
  Show();
  // Cleared after the first showing, so the 1 read at the end must come from the second.
  sph::Prefs::SetInt(PrefKeys::GUIDE, 0);
  panel->SetActive(false);
  Show();
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GUIDE, 0), 1);
}

TEST_F(GuideFixture, AViewWithoutAScrollAreaDisablesItself) {
  GameObject* bare = Node("bare");
  auto* v = bare->AddComponent<PageView>();
  engine.Frame(FRAME);
  EXPECT_FALSE(v->enabled());
  // Disabling does not block direct calls, so MoveLeft has to cope with the missing scroll area.
  v->MoveLeft(false);
  EXPECT_EQ(v->selectPage, 2) << "only the page number changes";
}

}  // namespace
