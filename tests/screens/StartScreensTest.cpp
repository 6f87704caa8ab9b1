// The runner's start screens: the "Loading" label, the 5-second ad wait and
// the start screen that hands the ad's outcome to the controller.
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "runner/GameManager.h"
#include "screens/JumpLoading.h"
#include "screens/LoadingStart.h"
#include "screens/NewLoading.h"
#include "screens/UIManager.h"
#include "tests/screens/ScreensFixture.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;
using E_UI = Constants::E_UI;
using screentest::ScreensFixture;
using sph::GameObject;

namespace {

using StartScreensFixture = ScreensFixture;

// The label's text after each of `steps` one-second steps.
std::vector<std::string> Steps(ScreensFixture& f, sph::Text* label, int steps) {
  // Time is not reset between steps, so an offset the caller ran beforehand applies to every
  // reading.
  std::vector<std::string> out;
  for (int i = 0; i < steps; ++i) {
    f.Run(1.0);
    out.push_back(label->text);
  }
  return out;
}

TEST_F(StartScreensFixture, JumpLoadingCyclesItsDotsAndStartsOverWhenShown) {
  GameObject* o = Node("JumpLoading");
  auto* jump = o->AddComponent<JumpLoading>();
  jump->txt = Label("txt", o);
  Run(0.5);  // read each step half-way between two changes
  const std::vector<std::string> expected = {"Loading .", "Loading ..", "Loading ...", "Loading", "Loading ."};
  EXPECT_EQ(Steps(*this, jump->txt.Get(), 5), expected);
  // The last reading showed one dot, so the cycle is under way and a counter of 0 afterwards comes
  // from showing the label again.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(jump->current, 0);
}

// The page is wired asleep, then woken and given one frame in the constructor, so the five-second
// wait is already running when a test body starts. No ad is set up, which leaves the time-out or a
// forced state as the ways out.
struct LoadingStartFixture : ScreensFixture {
  GameManager* gm = Node("GameManager")->AddComponent<GameManager>();
  GameObject* page = Node("LoadingStart");
  LoadingStart* screen = nullptr;
  LoadingStartFixture() {
    page->SetActive(false);
    screen = page->AddComponent<LoadingStart>();
    screen->okButton = ButtonNode("okButton", page);
    screen->loadingTxt = Label("loadingTxt", page);
    page->SetActive(true);
    engine.Frame(FRAME);
  }
};

TEST_F(LoadingStartFixture, WithoutAnAdItClosesAfterFiveSecondsAndMarksTheLoadingEnded) {
  EXPECT_EQ(screen->isShowAdResult, LOADINGSTART_ENUM::LOADING);
  EXPECT_FALSE(screen->okButton->activeSelf());
  // Two one-second steps have passed, hence two dots; the 0.05 s keeps the reading off the border.
  Run(2.05);
  EXPECT_EQ(screen->loadingTxt->text, "Loading ..");
  // 2.05 + 2.8 = 4.85 s, still inside the wait; the next 0.3 s ends it at 5.15 s.
  Run(2.8);
  EXPECT_TRUE(page->activeSelf());
  // The key must not exist before the screen closes, because its value is the mark that loading
  // has ended.
  EXPECT_FALSE(sph::Prefs::HasKey(PrefKeys::LOADING_START));
  Run(0.3);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_EQ(screen->isShowAdResult, LOADINGSTART_ENUM::QUIT);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LOADING_START, 0), 5);
  EXPECT_TRUE(gm->isLoadingShowEnd);
}

TEST_F(LoadingStartFixture, TheOkButtonEndsTheScreenOnlyWhileTheAdIsReady) {
  // Still LOADING, so the tap has to leave the state as it is.
  screen->OkBtn();
  EXPECT_EQ(screen->isShowAdResult, LOADINGSTART_ENUM::LOADING);
  // Forced by hand, as no ad gets ready here. The tap then closes the page well before the five
  // seconds and leaves the same stored mark as the time-out.
  screen->isShowAdResult = LOADINGSTART_ENUM::SHOWING;
  screen->OkBtn();
  Run(0.05);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LOADING_START, 0), 5);
}

// Unlike the fixture above, this one leaves its page asleep, so the seven seconds start only when
// a test calls Show. The UIManager is given the page and the cover image, which the screen takes
// down together at the end.
struct NewLoadingFixture : ScreensFixture {
  GameManager* gm = Node("GameManager")->AddComponent<GameManager>();
  UIManager* ui = nullptr;
  GameObject* page = nullptr;
  GameObject* cover = nullptr;
  NewLoading* screen = nullptr;
  NewLoadingFixture() {
    GameObject* canvas = Node("Canvas");
    ui = canvas->AddComponent<UIManager>();
    cover = Node("firstImg", canvas);
    ui->firstImg = cover;
    page = Node("PopupNewLoadingPanel", canvas);
    page->SetActive(false);
    screen = page->AddComponent<NewLoading>();
    screen->startBtn = ButtonNode("startBtn", page);
    screen->loadingTxt = Label("loadingTxt", page);
    screen->dotTxt = Label("dotTxt", page);
    ui->PopupNewLoadingPanel = page;
    engine.Frame(FRAME);
    // Set after the first frame, so nothing the controller does in that frame can replace it.
    gm->level = 3;
  }
  void Show() {
    page->SetActive(true);
    // Gives the page a moment to put its state into the controller, which the tests read right
    // after Show.
    Run(0.01);
  }
};

TEST_F(NewLoadingFixture, TheDotsStepOnlyWhileTheControllerWaitsOnTheScreen) {
  Show();
  EXPECT_EQ(gm->e_UI, E_UI::NewLOADING);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::AGAIN_ING);
  EXPECT_FALSE(screen->startBtn->activeSelf());
  Run(2.05);
  EXPECT_EQ(screen->dotTxt->text, "..");
  // Any status other than AGAIN_ING would do to show the stop: two more seconds would have changed
  // the text if the dots still stepped.
  gm->e_GAMESTATUS = E_GAMESTATUS::NORMAL;
  Run(2.0);
  EXPECT_EQ(screen->dotTxt->text, "..");
}

TEST_F(NewLoadingFixture, WithoutAnAdTheButtonComesAfterSevenSecondsAndTheTapClosesTheScreen) {
  Show();
  // 6.9 s and then 7.1 s bracket the wait for the button, which takes the place of the loading
  // label.
  Run(6.9);
  EXPECT_FALSE(screen->startBtn->activeSelf());
  Run(0.2);
  ASSERT_TRUE(screen->startBtn->activeSelf());
  EXPECT_FALSE(screen->loadingTxt->gameObject()->activeSelf());
  // The tap itself only changes the status, which is read at once. Closing the page and the cover
  // and setting both controller states back to NORMAL is left to the frames that follow, hence the
  // short run before those checks.
  screen->startClick();
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::AGAIN_AD_NOT_READY);
  Run(0.05);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::NORMAL);
}

}  // namespace
