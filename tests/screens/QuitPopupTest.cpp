// The quit popup's reward-ad machine over the simulated ad network: watched,
// closed early, not filled; and its close button.
#include <string>

#include "ads/AdmobManager.h"
#include "ads/GameAd.h"
#include "core/PrefKeys.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PopupApplicationQuit.h"
#include "screens/PopupApplicationQuitSuccess.h"
#include "screens/UIManager.h"
#include "tests/ads/AdsFixture.h"

using sph::GameObject;

namespace {

// Plays the quit popup's ad states against a simulated ad network, with the ad client, the policy
// and a UIManager that knows both popups. Begin gives the popup the frame in which it requests its
// ad, so the network has to be configured before it. WatchBtn then shows a loaded ad or waits for
// one, and both ways end in QUIT. The outcome is read from the stored gold, the labels and which
// popup is up.
struct QuitPopupTest : adstest::AdsFixture {
  AdmobManager* client = nullptr;
  GameAd* policy = nullptr;
  GameObject* quit = nullptr;
  GameObject* success = nullptr;
  PopupApplicationQuit* popup = nullptr;
  int quits = 0;

  // A popup laid out the way it finds its labels: child 0/0/0 holds the
  // icon, then the title (and the content).
  GameObject* Popup(const std::string& name, GameObject* canvas, int labels) {
    GameObject* page = sph::CreateUiObject(name, canvas->transform());
    GameObject* t = page;
    // Each level becomes the parent of the next, so t ends at child 0/0/0, where the icon takes
    // index 0 and the labels start at 1.
    for (const char* level : {"bg", "box", "texts"}) t = sph::CreateUiObject(level, t->transform());
    sph::CreateUiObject("icon", t->transform());
    for (int i = 0; i < labels; ++i) sph::CreateUiObject("label", t->transform())->AddComponent<sph::Text>();
    return page;
  }
  // The index counts children, so 1 is the title and 2 the content. A missing label gives a text
  // that fails the comparison instead of a null access.
  std::string Label(GameObject* page, int i) {
    sph::Text* t = PopupApplicationQuit::TextAt(page, i);
    return t ? t->text : "<none>";
  }

  QuitPopupTest() {
    ReadyAnalytics();
    client = Make<AdmobManager>("AdmobManager");
    policy = Make<GameAd>("GameAd");
    GameObject* canvas = sph::CreateUiObject("Canvas");
    auto* ui = canvas->AddComponent<UIManager>();
    success = Popup("PopupApplicationQuitPanelSuccess", canvas, 1);
    success->AddComponent<PopupApplicationQuitSuccess>();
    // Starts hidden, so finding it active later proves that the quit popup brought it up.
    success->SetActive(false);
    ui->PopupApplicationQuitPanelSuccess = success;
    quit = Popup("PopupApplicationQuitPanel", canvas, 2);
    popup = quit->AddComponent<PopupApplicationQuit>();
    ui->PopupApplicationQuitPanel = quit;
    GameManager::quitAction = [this] { ++quits; };
  }
  // The popup's first frame: it asks for the quit ad as the network is set now.
  void Begin() { Frame(); }
  // The static action captures this fixture and would point to a destroyed object in the next
  // test.
  ~QuitPopupTest() override { GameManager::quitAction = nullptr; }

  void LoadAd() {
    Begin();
    // A failed ASSERT leaves only this helper; the test body carries on after it.
    ASSERT_TRUE(RunUntil([&] { return policy->noStartRewardedAdIsReady(); }, 3.0));
  }
  // The ad plays and closes; then one frame for the popup to settle.
  void PlayAd() {
    ASSERT_TRUE(RunUntil([&] { return AdOnScreen(); }, 6.0));
    // Waits for the ad to appear first; otherwise "not on screen" would already hold before it
    // began.
    ASSERT_TRUE(RunUntil([&] { return !AdOnScreen(); }, 30.0));
    Run(0.1);
  }
};

TEST_F(QuitPopupTest, AWatchedAdPaysTheRewardAndShowsTheSuccessPopup) {
  LoadAd();
  popup->WatchBtn();
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::SHOWING);
  PlayAd();
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::QUIT);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), PopupApplicationQuit::rewardGold);
  EXPECT_TRUE(success->activeSelf());
  EXPECT_FALSE(quit->activeSelf());
  EXPECT_EQ(Label(success, 1), "You got 1000 coins");
  // The popup is hidden by now; more frames must not pay a second time.
  Run(5.0);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 1000) << "paid once";
}

TEST_F(QuitPopupTest, AnAdClosedEarlyPaysNothingAndSaysSo) {
  // Set before LoadAd, because the request goes out in there.
  Watch(sph::AdBehaviour::Watch::EARLY);
  LoadAd();
  popup->WatchBtn();
  PlayAd();
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::QUIT);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 0);
  EXPECT_TRUE(quit->activeSelf());
  EXPECT_FALSE(success->activeSelf());
  EXPECT_EQ(Label(quit, 1), "Loading ad fail");
  EXPECT_EQ(Label(quit, 2), "Tap no to replay");
}

TEST_F(QuitPopupTest, AnAdThatNeverFillsGivesUpAfterThirtySeconds) {
  NoFill();
  Begin();
  popup->WatchBtn();
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::LOADING);
  // 29.5 s and then 30.5 s bracket the thirty-second limit.
  Run(29.5);
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::LOADING);
  Run(1.0);
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::QUIT);
  EXPECT_EQ(Label(quit, 1), "Loading ad fail");
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 0);
}

TEST_F(QuitPopupTest, AnAdThatLoadsWhileWaitingIsShown) {
  sph::AdBehaviour slow;
  // Four seconds is long enough for the tap to find no ad yet, and short enough for the six
  // seconds PlayAd waits.
  slow.latencySeconds = 4.0;
  sph::AdNetwork::Configure(slow);
  Begin();
  popup->WatchBtn();
  EXPECT_EQ(popup->notStartEnum, NOTSTARTENUM::LOADING);
  PlayAd();
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::GOLD, 0), 1000);
}

TEST_F(QuitPopupTest, CloseQuitsTheAppAndCallsTheCaller) {
  int closed = 0;
  Begin();
  popup->closedCallback = [&] { ++closed; };
  popup->CloseBtn();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(quit->activeSelf());
}

}  // namespace
