// The runner screen manager: the level row, the loading page it drives, the
// settings pause, the result page and the rate-us hand-over.
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "platform/Input.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "screens/PageLoading.h"
#include "screens/RateUs.h"
#include "screens/UIManager.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Builds a UIManager with analytics ready but no panels, so a test wires up just the nodes it
// needs, calls the manager, and then reads back active flags, texts, the time scale or the logged
// events. RateFixture extends it with a result page and a rating panel. The analytics log is
// shared by the whole process, so the destructor resets it; otherwise the exact event lists
// compared below would also contain events from earlier tests.
struct ManagerFixture : ScreensFixture {
  UIManager* ui = nullptr;

  ManagerFixture() {
    ReadyAnalytics();
    ui = Node("UIManager")->AddComponent<UIManager>();
  }
  ~ManagerFixture() override { sph::AnalyticsSdk::Reset(); }

  // Panels start hidden unless asked otherwise, so an expectation that one is shown can only pass
  // if the manager activated it. Tests that expect hiding pass true for the same reason.
  GameObject* Panel(const std::string& name, bool shown = false) {
    GameObject* p = Node(name);
    p->SetActive(shown);
    return p;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& e : sph::AnalyticsSdk::LoggedEvents()) names.push_back(e.name);
    return names;
  }
};

// The expected look of one node in the row: its text, sprite name, width and largest font size.
// The current level stands out at 130 wide with font 100, against 110 and 72 for the others.
struct NodeLook {
  std::string label;
  std::string sprite;
  float width;
  int maxFont;
};

// The row shows the block of five that holds the level, so its first number is (level - 1) / 5 * 5
// + 1 in whole division. Level 7 gives 6 and a row of 6 to 10, while level 5 still gives 1. Levels
// 5, 6 and 10 check both sides of a block border.
TEST_F(ManagerFixture, LevelRowShowsTheBlockOfFiveAroundTheLevel) {
  GameObject* row = Panel("LevelSectionPanel");
  for (int i = 0; i < 5; ++i) {
    GameObject* node = Node("node" + std::to_string(i), row);
    node->AddComponent<sph::Image>();
    Label("Text", node);
  }
  ui->LevelSectionPanel = row;
  ui->levelMinUI = Label("levelMinUI", Panel("LevelSliderPanel"));
  ui->NextLevelUI = Label("NextLevelUI", Panel("LevelSliderPanel"));

  auto done = [](int l) { return NodeLook{std::to_string(l), "levelDone", 110, 72}; };
  auto cur = [](int l) { return NodeLook{std::to_string(l), "levelCurrent", 130, 100}; };
  auto ahead = [](int l) { return NodeLook{std::to_string(l), "levelNotReach", 110, 72}; };
  struct Case {
    int level;
    std::vector<NodeLook> row;
  };
  const Case cases[] = {
      {1, {cur(1), ahead(2), ahead(3), ahead(4), ahead(5)}},
      {5, {done(1), done(2), done(3), done(4), cur(5)}},
      {6, {cur(6), ahead(7), ahead(8), ahead(9), ahead(10)}},
      {7, {done(6), cur(7), ahead(8), ahead(9), ahead(10)}},
      {10, {done(6), done(7), done(8), done(9), cur(10)}},
      {0, {cur(1), ahead(2), ahead(3), ahead(4), ahead(5)}},  // never below level 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Hidden again before every case, so setLevelUI has to activate the row itself each time.
    row->SetActive(false);
    ui->setLevelUI(c.level);
    EXPECT_TRUE(row->activeSelf());
    // Mirrors the lower bound for the two bar labels: level 0 must read 1 and 2, not 0 and 1.
    const int l = c.level < 1 ? 1 : c.level;
    EXPECT_EQ(ui->levelMinUI->text, std::to_string(l));
    EXPECT_EQ(ui->NextLevelUI->text, std::to_string(l + 1));
    for (int i = 0; i < 5; ++i) {
      GameObject* node = row->transform()->GetChild(i)->gameObject();
      auto* label = node->GetComponentInChildren<sph::Text>(true);
      EXPECT_EQ(label->text, c.row[i].label) << "node " << i;
      EXPECT_EQ(node->GetComponent<sph::Image>()->sprite, c.row[i].sprite) << "node " << i;
      EXPECT_EQ(sph::RectTransformOf(node)->sizeDelta().x, c.row[i].width) << "node " << i;
      EXPECT_EQ(label->resizeTextMaxSize, c.row[i].maxFont) << "node " << i;
    }
  }
}

// Each panel starts in the state opposite to the one expected, and the slider starts at 0.6, so
// the checks fail if ShowGameHomePage leaves anything untouched. The level row has no child nodes
// here and NextLevelUI is not assigned, so the page must cope with both.
TEST_F(ManagerFixture, HomePageReadsTheStoredLevelAndSwitchesPanels) {
  sph::Prefs::SetInt(PrefKeys::LEVEL, 12);
  ui->LevelSectionPanel = Panel("LevelSectionPanel");
  ui->levelMinUI = Label("levelMinUI", Node("bar"));
  ui->PlayPanel = Panel("PlayPanel");
  ui->ShopBtn = Panel("ShopBtn");
  ui->SettingBtn = Panel("SettingBtn");
  ui->LevelSliderPanel = Panel("LevelSliderPanel", true);
  ui->PopupGameFailPanel = Panel("PopupGameFailPanel", true);
  GameObject* sliderObj = Node("slider");
  ui->slider = sliderObj->AddComponent<sph::Slider>();
  ui->slider->SetValue(0.6f);

  ui->ShowGameHomePage();
  EXPECT_EQ(ui->levelMinUI->text, "12");
  EXPECT_TRUE(ui->PlayPanel->activeSelf() && ui->ShopBtn->activeSelf() && ui->SettingBtn->activeSelf());
  EXPECT_FALSE(ui->LevelSliderPanel->activeSelf() || ui->PopupGameFailPanel->activeSelf());
  EXPECT_EQ(ui->slider->value(), 0.0f);
  EXPECT_FALSE(sph::Input::multiTouchEnabled());

  ui->ShowPlaying();
  EXPECT_FALSE(ui->PlayPanel->activeSelf() || ui->ShopBtn->activeSelf() || ui->LevelSectionPanel->activeSelf());
  EXPECT_TRUE(ui->LevelSliderPanel->activeSelf());
}

// HideLoading does not cancel the wait: it runs the time-out callback at once, long before the 8
// seconds are over. The later 9 seconds run past the original deadline, to show that neither a
// second hide nor the old timer calls it again.
TEST_F(ManagerFixture, HidingTheLoadingPageRunsItsTimeOutOnceAtOnce) {
  GameObject* page = Panel("PopupLoadingPanel");
  page->AddComponent<PageLoading>();
  ui->PopupLoadingPanel = page;
  int polls = 0, timeouts = 0;
  ui->ShowLoadingOld([&] { ++polls; }, [&] { ++timeouts; }, 8.0f);
  EXPECT_TRUE(page->activeSelf());
  Run(2.5);
  // Polls come once a second, so 2.5 seconds give two.
  EXPECT_EQ(polls, 2);
  ui->HideLoading();
  EXPECT_EQ(timeouts, 1);
  ui->HideLoading();
  Run(9.0);
  EXPECT_EQ(timeouts, 1);
}

TEST_F(ManagerFixture, TheSettingsPanelFreezesTheGameWhileOpen) {
  ui->SettingPanel = Panel("SettingPanel");
  ui->SwitchSettingBtn();
  EXPECT_TRUE(ui->SettingPanel->activeSelf());
  EXPECT_EQ(sph::Time::timeScale(), 0.0f);
  EXPECT_EQ(Events(), std::vector<std::string>{"click_setting_btn"});
  // With the time scale at 0 the frames still run but game time must stand still, hence the exact
  // comparison.
  const double before = sph::Time::time();
  Run(1.0);
  EXPECT_EQ(sph::Time::time(), before);
  ui->SwitchSettingBtn();
  EXPECT_FALSE(ui->SettingPanel->activeSelf());
  EXPECT_EQ(sph::Time::timeScale(), 1.0f);
  // Still one event after the second switch: opening is logged, closing is not.
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(ManagerFixture, TheSettingsPanelTellsTheControllerWhichOverlayIsOpen) {
  GameObject* gmObj = Node("GameManager");
  gmObj->SetActive(false);  // asleep: only its screen state is read here
  GameManager::instance = gmObj->AddComponent<GameManager>();
  ui->SettingPanel = Panel("SettingPanel");
  ui->SwitchSettingBtn();
  EXPECT_EQ(GameManager::instance->e_UI, Constants::E_UI::SETTING);
  ui->SwitchSettingBtn();
  EXPECT_EQ(GameManager::instance->e_UI, Constants::E_UI::NORMAL);
  // The instance is static and was set by hand, so it is cleared here, or later tests would find
  // this test's controller. The checks above are EXPECTs, which do not leave the test early, so
  // this line is reached even when one fails.
  GameManager::instance.Reset();
}

TEST_F(ManagerFixture, TogglesAndTheResultPageButtons) {
  ui->fullLoading = Panel("fullLoading");
  ui->ShopPanel = Panel("ShopPanel");
  ui->SwitchFullLoading();
  EXPECT_TRUE(ui->fullLoading->activeSelf());
  ui->SwitchFullLoading();
  EXPECT_FALSE(ui->fullLoading->activeSelf());
  ui->SwitchShopBtn();
  EXPECT_TRUE(ui->ShopPanel->activeSelf());
  ui->SwitchShopBtn();
  EXPECT_FALSE(ui->ShopPanel->activeSelf());
  // Two shop switches leave one event, from the opening, and the full loading switches log
  // nothing.
  EXPECT_EQ(Events(), std::vector<std::string>{"click_shop_btn"});

  GameObject* page = Panel("PopupGameEndConfirmPanel");
  // The reward button sits one level deeper, inside a box, so enabling and disabling must reach
  // all descendants of the page and not just its direct children.
  GameObject* reward = ButtonNode("btnReward", Node("box", page));
  GameObject* next = ButtonNode("btnNext", page);
  ui->PopupGameEndConfirmPanel = page;
  ui->SetGameEndButtonsInteractable(false);
  EXPECT_FALSE(reward->GetComponent<sph::Button>()->interactable());
  ui->ShowGameEndPage();
  EXPECT_TRUE(page->activeSelf());
  EXPECT_TRUE(reward->GetComponent<sph::Button>()->interactable());
  EXPECT_TRUE(next->GetComponent<sph::Button>()->interactable());
  ui->HideGameEndPage();
  EXPECT_FALSE(page->activeSelf());
}

// The members are initialised in the order they are declared, after the base class, so Panel and
// ButtonNode can be used here and endPage exists before next is parented to it. The next button
// starts disabled, which lets a test see that the result page enabled it again.
struct RateFixture : ManagerFixture {
  GameObject* endPage = Panel("PopupGameEndConfirmPanel");
  GameObject* next = ButtonNode("btnNext", endPage);
  GameObject* ratePanel = Panel("RateUsPanel");
  sph::Slider* slider = nullptr;
  RateFixture() {
    ratePanel->AddComponent<RateUs>();
    GameObject* s = Node("slider", ratePanel);
    GameObject* stars = Node("stars", s);
    for (int i = 0; i < 5; ++i) Node("star" + std::to_string(i), stars);
    slider = s->AddComponent<sph::Slider>();
    ui->PopupGameEndConfirmPanel = endPage;
    ui->RateUsPanel = ratePanel;
    next->GetComponent<sph::Button>()->SetInteractable(false);
  }
};

TEST_F(RateFixture, ClosingShowsTheResultPageWithoutStoringARating) {
  ui->ShowRoteUs();
  ASSERT_TRUE(ratePanel->activeSelf());
  // A rating is picked before closing, so the missing RATE key shows that Closed discards it.
  slider->SetValue(0.5f);
  RateUs::Instance->Closed();
  EXPECT_FALSE(ratePanel->activeSelf());
  EXPECT_TRUE(endPage->activeSelf());
  EXPECT_TRUE(next->GetComponent<sph::Button>()->interactable());
  EXPECT_FALSE(sph::Prefs::HasKey(PrefKeys::RATE));
  ASSERT_EQ(sph::AnalyticsSdk::LoggedEvents().size(), 1u);
  EXPECT_EQ(sph::AnalyticsSdk::LoggedEvents()[0].name, "rate_us");
}

TEST_F(RateFixture, SubmittingStoresTheStarsAndOnlyFiveOpenTheStore) {
  struct Case {
    float value;
    int stars;
    bool store;
  };
  // The two values lie on either side of the fifth star, which begins at four fifths of the
  // slider: 0.79 counts as four stars and 0.8 as five.
  for (const Case c : {Case{0.79f, 4, false}, Case{0.8f, 5, true}}) {
    SCOPED_TRACE(c.value);
    UIUtil::ClearLastOpenedUrl();
    // Hidden again for the second round, so each Submit has to bring up the result page itself.
    endPage->SetActive(false);
    ui->ShowRoteUs();
    slider->SetValue(c.value);
    RateUs::Instance->Submit();
    EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::RATE, 0), c.stars);
    EXPECT_TRUE(endPage->activeSelf());
    EXPECT_EQ(UIUtil::LastOpenedUrl(), c.store ? RateUs::StoreUrl() : "");
  }
}

}  // namespace
