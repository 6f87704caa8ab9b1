// The follow screens in the assembled scene: the switchboard's toggles,
// dialogs and loading pages, the start-loading page, the head bar's
// settings column and the ball store.
#include "FollowSceneFixture.h"

#include "follow/PageFinishOld.h"
#include "follow/PageGuide.h"
#include "screens/PageView.h"
#include "follow/PageStartLoading.h"
#include "follow/PageStore.h"
#include "follow/PanelCoin.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/media/Animation.h"
#include "platform/ui/RectTransform.h"
#include "screens/PageDialogOld.h"
#include "screens/RewardBtnFlash.h"

namespace {

using follow_test::FollowSceneFixture;

// Counts the emissions of one bus event and keeps the last message.
struct Heard {
  int count = 0;
  EventMessagePtr last;
  // The listener needs an owning object, so a Heard is made after Load(), once a scene is there to
  // hold it. The callback captures this, so the Heard must stay in place while its event can still
  // fire.
  sph::GameObject* owner = sph::CreateObject("Listener");
  explicit Heard(std::string_view event) {
    EventManager::On(event, EventListener(owner, "Heard", [this](const EventMessagePtr& m) {
                       ++count;
                       // Stays null until the first emission, which is why tests assert last
                       // before reading a value from it.
                       last = m;
                     }));
  }
};

bool Tappable(const sph::Ref<sph::GameObject>& o) { return o->GetComponent<sph::Button>()->interactable(); }

TEST_F(FollowSceneFixture, TogglesFlipAndTheSharedDialogReopensWithItsTexts) {
  Load();
  FollowUI* ui = FollowUI::instance.Get();
  // Two toggles must cancel out whatever the starting state, so the test compares with that state
  // instead of assuming one.
  const bool before = Shown("PageMain");
  ui->SwitchPageMain();
  ui->SwitchPageMain();
  EXPECT_EQ(Shown("PageMain"), before);

  // The error dialog goes first to leave its own texts and callbacks in the shared page. The
  // checks below then prove that ShowFailOld replaces both the texts and what the yes button does.
  ui->ShowErrorDialog([] {}, [] {});
  ui->ShowFailOld();
  auto* dialog = ui->pageFailOld->GetComponent<PageDialogOld>();
  EXPECT_EQ(dialog->title->text, "Fail");
  EXPECT_EQ(dialog->content->text, "Watch ad to skip level");
  Heard skip("CLICKED_SKIP_IN_FAIL_DIALOG");
  ASSERT_TRUE(sph::UiTester::Tap("PageDialogOld/yesBtn"));
  EXPECT_EQ(skip.count, 1);
  EXPECT_FALSE(Shown("PageDialogOld"));
}

TEST_F(FollowSceneFixture, HidingAHiddenLoadingPageCallsNoTimeOut) {
  Load();
  FollowUI* ui = FollowUI::instance.Get();
  int polls = 0, timeouts = 0;
  // Two polls within 2.5 s fit one call a second, the first after a full second. The last argument
  // is the time-out in seconds.
  ui->ShowLoadingOld([&] { ++polls; }, [&] { ++timeouts; }, 8.0f);
  Seconds(2.5);
  EXPECT_EQ(polls, 2);
  ui->HideLoadingOld();
  // The second call meets a page that is already hidden. The 9 s wait then runs well past the 8 s
  // limit, so a time-out left pending by either call would be counted.
  ui->HideLoadingOld();
  Seconds(9.0);
  EXPECT_EQ(timeouts, 0);
  // A fresh showing still times out after the earlier hides: at 8.2 s the callback has run once
  // and the page has closed itself.
  ui->ShowLoadingOld([] {}, [&] { ++timeouts; }, 8.0f);
  Seconds(8.2);
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(Shown("PageLoadingOld"));
}

TEST_F(FollowSceneFixture, FinishButtonsComeBackWithoutTryAgain) {
  Load();
  FollowUI* ui = FollowUI::instance.Get();
  ui->ShowFinishOld();
  PageFinishOld* page = PageFinishOld::instance.Get();
  ui->HideFinishBtnGroup();
  EXPECT_FALSE(Tappable(page->btnNext));
  EXPECT_FALSE(Tappable(page->btnReward));
  // Showing the group again must not simply enable every button: Next and Reward become tappable,
  // while TryAgain stays off.
  ui->ShowFinishBtnGroup();
  EXPECT_TRUE(Tappable(page->btnNext));
  EXPECT_TRUE(Tappable(page->btnReward));
  EXPECT_FALSE(Tappable(page->btnTryAgain));
}

TEST_F(FollowSceneFixture, StartLoadingShowsStartAfterEightSecondsAndTakesOneTap) {
  // Level 1 keeps the app in this scene; with a higher level the start goes on to the runner and
  // there would be no page to show.
  Load({{"guide", 1}, {"LEVEL", 1}});
  Heard closed("CALLBACK_START_LOADING_CLOSED");
  FollowUI::instance->ShowPageStartLoading();
  PageStartLoading* page = PageStartLoading::instance.Get();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown("PageStartLoading/startBtn"));
  // One dot is added a second, so 2.1 s gives two. The next 6 s bring the total to 8.1 s, just
  // past the moment the button replaces the dots.
  Seconds(2.1);
  EXPECT_EQ(page->dotTxt->text, "..");
  Seconds(6.0);
  EXPECT_TRUE(Shown("PageStartLoading/startBtn"));
  EXPECT_FALSE(page->dotTxt->gameObject()->activeSelf());
  // Counting from here keeps the check independent of any earlier emission. The second tap below
  // still finds the button but must not send the event again.
  const int before = closed.count;
  ASSERT_TRUE(sph::UiTester::Tap("PageStartLoading/startBtn"));
  EXPECT_EQ(closed.count, before + 1);
  ASSERT_TRUE(closed.last);
  EXPECT_EQ(closed.last->GetInt("result"), 1);
  ASSERT_TRUE(sph::UiTester::Tap("PageStartLoading/startBtn"));
  EXPECT_EQ(closed.count, before + 1);
}

TEST_F(FollowSceneFixture, TheVibrationSwitchAndTheColumnThatPausesTheGame) {
  Load();
  Heard haptic("CLICKED_HAPTIC_IN_SETTING");
  PanelCoin* head = FollowUI::instance->panelHead->GetComponent<PanelCoin>();
  // The in-memory store starts without a "vibrate" entry, and one switch must write 1 and send the
  // same value with the event. The column opened below has to show that state.
  head->HapticSwitch();
  EXPECT_EQ(sph::Prefs::GetInt("vibrate"), 1);
  ASSERT_TRUE(haptic.last);
  EXPECT_EQ(haptic.last->GetInt("vibrate"), 1);

  ASSERT_TRUE(sph::UiTester::Tap("PanelCoin/btnSetting"));
  EXPECT_TRUE(Shown("PanelCoin/fraSetting/Haptic"));
  EXPECT_TRUE(Shown("PanelCoin/fraSetting/Haptic/on"));
  EXPECT_FALSE(Shown("PanelCoin/fraSetting/Haptic/off"));
  // The column's third switch is the language's: AUTO follows the system, a tap picks English.
  ASSERT_TRUE(Shown("PanelCoin/fraSetting/Language"));
  EXPECT_EQ(sph::UiTester::FindControl("PanelCoin/fraSetting/Language/Text")->GetComponent<sph::Text>()->text, "AUTO");
  ASSERT_TRUE(sph::UiTester::Tap("PanelCoin/fraSetting/Language"));
  EXPECT_EQ(sph::Prefs::GetString("language"), "en");
  EXPECT_EQ(sph::UiTester::FindControl("PanelCoin/fraSetting/Language/Text")->GetComponent<sph::Text>()->text, "EN");
  EXPECT_FLOAT_EQ(sph::Time::timeScale(), 1.0f);
  // Opening stops the clock late: the time scale is still 1 right after the taps and 0 by 0.6 s.
  // Closing works the other way round, with time running again at once and the column gone 0.6 s
  // later.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(sph::Time::timeScale(), 0.0f);
  ASSERT_TRUE(sph::UiTester::Tap("PanelCoin/btnSetting"));
  EXPECT_FLOAT_EQ(sph::Time::timeScale(), 1.0f);
  Seconds(0.6);
  EXPECT_FALSE(Shown("PanelCoin/fraSetting"));
}

TEST_F(FollowSceneFixture, TheRewardButtonsShineSweepsAgainASecondAfterEachPass) {
  Load();
  FollowUI::instance->ShowFinishOld();
  sph::GameObject* shine = sph::UiTester::FindControl("PageFinishOld/content/body/box/btnReward/shine");
  ASSERT_NE(shine, nullptr);
  auto* sweep = shine->GetComponent<sph::Animation>();
  ASSERT_TRUE(sweep->isPlaying());
  Seconds(0.9);  // the pass (0.8 s) ended with its event
  EXPECT_FALSE(sweep->isPlaying());
  EXPECT_FLOAT_EQ(sph::RectTransformOf(shine)->anchoredPosition().x, RewardBtnFlash::START_X);
  // The first pass ends at 0.8 s and the next is due a second later, at 1.8 s. The clock is now at
  // 0.9 + 0.8 = 1.7 s, so the shine still rests; at 2.1 s it is sweeping again.
  Seconds(0.8);
  EXPECT_FALSE(sweep->isPlaying());
  Seconds(0.4);
  EXPECT_TRUE(sweep->isPlaying());
}

TEST_F(FollowSceneFixture, AFirstStartOpensTheGuideWhichTurnsItsPagesAndClosesIntoTheHomePage) {
  // Load() writes these settings after its own default of guide = 1, so the 0 wins and the guide
  // opens. The flag is back at 1 while the guide is still up, so it is written on opening and not
  // on closing.
  Load({{"guide", 0}});
  Heard closed("CALLBACK_GUIDE_CLOSED");
  EXPECT_TRUE(Shown("PageGuide"));
  EXPECT_FALSE(Shown("PageMain"));
  EXPECT_TRUE(FollowGameManager::instance->currentMap) << "the course of level 1 stands behind the guide";
  EXPECT_EQ(sph::Prefs::GetInt("guide"), 1);
  PageView* view = PageView::Instance.Get();
  ASSERT_NE(view, nullptr);
  const int pages = view->totalPage;
  EXPECT_GE(pages, 7) << "steering, merging, the stair and the four dangers";
  EXPECT_EQ(view->selectPage, 1);
  // A page lasts 2 s, so 1.9 s still shows the first and 2.1 s the second.
  Seconds(1.9);
  EXPECT_EQ(view->selectPage, 1);
  Seconds(0.2);
  EXPECT_EQ(view->selectPage, 2);
  // One turn is done and pages - 2 remain. With 7 pages that is 10 s more, 12.1 s in all, just
  // after the sixth turn at 12 s. The 4 s that follow would allow two further turns if the view
  // did not stop.
  Seconds(2.0 * (pages - 2));
  EXPECT_EQ(view->selectPage, pages);
  Seconds(4.0);
  EXPECT_EQ(view->selectPage, pages) << "the pages stop on the last one";

  PageGuide* guide = PageGuide::instance.Get();
  ASSERT_TRUE(sph::UiTester::Tap("PageGuide/startBtn"));
  EXPECT_EQ(guide->getButtonText(), "Loading");
  Seconds(1.05);
  EXPECT_EQ(guide->getButtonText(), "Loading..");
  Seconds(1.0);
  EXPECT_EQ(guide->getButtonText(), "Loading...");
  Seconds(1.0);
  EXPECT_EQ(guide->getButtonText(), "Loading");
  // The waits since the tap add up to 1.05 + 1 + 1 + 5 = 8.05 s, and the guide is still open. One
  // more second passes the nine at which it closes.
  Seconds(5.0);
  EXPECT_EQ(closed.count, 0);
  EXPECT_FALSE(Shown("PageMain"));
  Seconds(1.0);
  EXPECT_EQ(closed.count, 1);
  ASSERT_TRUE(closed.last);
  EXPECT_EQ(closed.last->GetInt("result"), 1);
  EXPECT_TRUE(Shown("PageMain"));
  EXPECT_TRUE(Shown("PageCoin"));
  // The guide goes with its close, so it neither covers the home page nor
  // closes again nine seconds later.
  EXPECT_FALSE(Shown("PageGuide"));
  // Longer than the nine-second wait, so a second close would show up in the count.
  Seconds(10.0);
  EXPECT_EQ(closed.count, 1);
  EXPECT_TRUE(Shown("PageMain"));
}

// The home page shows the gold once: the head bar's count is the gold display.
TEST_F(FollowSceneFixture, TheHomePageShowsTheGoldOnce) {
  Load({{"GOLD", 4321}});
  int labels = 0;
  // Hidden labels are left out, so a second match would mean the gold is on screen twice.
  for (sph::Text* t : engine.FindObjectsOfType<sph::Text>())
    if (t->gameObject()->activeInHierarchy() && t->text == "4321") ++labels;
  EXPECT_EQ(labels, 1);
  // The argument is an amount to add, not a new total: 4321 + 100 = 4421. The label counts up over
  // COUNT_SECONDS, so it is read only after that.
  FollowUI::instance->SetHeadCoin(100);
  Seconds(PanelCoin::COUNT_SECONDS + 0.1);
  EXPECT_EQ(FollowUI::instance->pageCoinOld->GetComponentInChildren<sph::Text>()->text, "4421")
      << "the head bar counts on the one display";
}

class StoreTest : public FollowSceneFixture {
 protected:
  PageStore& Open(int gold) {
    // The gold is written before the event, so the page opens with this amount. The scene must be
    // loaded first, since the event needs its listener and the result comes from FollowUI.
    sph::Prefs::SetInt("GOLD", gold);
    EventManager::Emit(Constants::EVENT::CLICKED_SHOP_IN_MAIN);
    engine.RunFrames(1, DT);
    return *FollowUI::instance->pageShop->GetComponent<PageStore>();
  }
};

TEST_F(StoreTest, AFreshStoreSelectsBallZeroWithoutWritingTheOwnedList) {
  Load();
  PageStore& store = Open(0);
  // The default of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(sph::Prefs::GetInt("CURRENT_BALL", -1), 0);
  EXPECT_FALSE(sph::Prefs::HasKey("SHOP_ITEMS"));
  EXPECT_TRUE(store.balls[0]->activeSelf());
  EXPECT_FALSE(store.balls[1]->activeSelf());
  EXPECT_TRUE(Shown("PageStore/btnUnlock"));
  EXPECT_FALSE(Shown("PageStore/btnUnlockUse"));
  // Ball 3 is still locked, so tapping it only brings up the hint.
  store.ItemTap(3);
  ASSERT_NE(sph::Toast::Current(), nullptr);
  EXPECT_EQ(sph::Toast::Current()->message, "Please tap random unlock button");
}

TEST_F(StoreTest, AnUnlockChargesAtOnceAndOwnsTheLastLockedBallAfterItsRun) {
  Load();
  // Exactly the price of an unlock: the tap takes the gold from 2500 to 0 before the run has
  // picked a ball.
  PageStore& store = Open(2500);
  ASSERT_TRUE(Shown("PageStore/btnUnlockUse"));
  ASSERT_TRUE(sph::UiTester::Tap("PageStore/btnUnlockUse"));
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 0);
  EXPECT_EQ(store.coins->text, "0");
  EXPECT_TRUE(store.isUnlocking);
  // Closing does nothing while the run goes on.
  ASSERT_TRUE(sph::UiTester::Tap("PageStore/btnClose"));
  EXPECT_TRUE(Shown("PageStore"));
  // Five locked balls: 1.4 s each over four passes, then a 1.2 s flash.
  Seconds(1.4 * 5 + 1.1);
  // At 7.0 + 1.1 = 8.1 s the flash is still on, as the whole run takes 7.0 + 1.2 = 8.2 s. At 8.4 s
  // it has ended and ball 5 joins the owned list, but ball 0 stays the selected one.
  EXPECT_TRUE(store.isUnlocking);
  Seconds(0.3);
  EXPECT_FALSE(store.isUnlocking);
  EXPECT_EQ(sph::Prefs::GetString("SHOP_ITEMS", ""), "0,5");
  EXPECT_EQ(sph::Prefs::GetInt("CURRENT_BALL"), 0);
}

TEST_F(StoreTest, ARewardPaysAThousandAndOpensTheUnlock) {
  Load();
  PageStore& store = Open(1600);
  EXPECT_TRUE(Shown("PageStore/btnUnlock"));
  FollowUI::instance->RewardAdShop(false);
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 1600);
  // Only an earned reward pays: 1600 + 1000 = 2600, which passes the price of 2500 and swaps the
  // two unlock buttons on the open page.
  FollowUI::instance->RewardAdShop(true);
  EXPECT_EQ(sph::Prefs::GetInt("GOLD"), 2600);
  EXPECT_EQ(store.coins->text, "2600");
  EXPECT_FALSE(Shown("PageStore/btnUnlock"));
  EXPECT_TRUE(Shown("PageStore/btnUnlockUse"));
}

}  // namespace
