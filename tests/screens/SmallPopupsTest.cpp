// The close and resume buttons of the small reward popups.
#include "runner/GameManager.h"
#include "screens/PopupApplicationQuitSuccess.h"
#include "screens/PopupReward.h"
#include "screens/PopupRewardNotFinish.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;

namespace {

using SmallPopupsFixture = ScreensFixture;

// Checks that the popups' close button hides them before calling closedCallback and that the
// resume button only calls its callback. One template runs the same steps on two popup types. The
// not-finished popup has its own test, because closing it also restarts the level through
// GameManager.
template <class P>
void CheckCloseAndResume(SmallPopupsFixture& f, const char* name) {
  SCOPED_TRACE(name);
  sph::GameObject* go = f.Node(name);
  auto* popup = go->template AddComponent<P>();
  EXPECT_EQ(P::Instance.Get(), popup);
  popup->ResumeBtn();  // nothing set: nothing happens
  // Closing has to hide the popup even without a callback; it is then switched on for the round
  // with callbacks.
  popup->CloseBtn();
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);
  int closed = 0, resumed = 0;
  // Runs inside CloseBtn, so the check in it sees the popup's state at the moment of the call.
  popup->closedCallback = [&] {
    EXPECT_FALSE(go->activeSelf()) << "hidden before the caller hears of it";
    ++closed;
  };
  popup->resumeCallback = [&] { ++resumed; };
  popup->ResumeBtn();
  EXPECT_TRUE(go->activeSelf());
  popup->CloseBtn();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(resumed, 1);
}

TEST_F(SmallPopupsFixture, CloseHidesThenCallsTheCallerAndResumeOnlyCalls) {
  CheckCloseAndResume<PopupReward>(*this, "PopupReward");
  CheckCloseAndResume<PopupApplicationQuitSuccess>(*this, "PopupApplicationQuitPanelSuccess");
}

TEST_F(SmallPopupsFixture, ClosingTheNotFinishedPopupRestartsTheLevelAsAfterTheAd) {
  ReadyAnalytics();
  auto* gm = Node("GameManager")->AddComponent<GameManager>();
  sph::GameObject* go = Node("PopupRewardNotFinish");
  auto* popup = go->AddComponent<PopupRewardNotFinish>();
  engine.Frame(FRAME);
  EXPECT_EQ(popup->notFinishEnum, NOTFINISHENUM::NO);
  EXPECT_EQ(popup->waitLoadingTimeout, 30.0f);
  // Drops whatever the first frame reported, so that a match below comes from the buttons.
  sph::AnalyticsSdk::ClearLoggedEvents();
  int closed = 0;
  popup->closedCallback = [&] { ++closed; };
  popup->ResumeBtn();
  EXPECT_TRUE(go->activeSelf());
  popup->CloseBtn();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(gm->isRetry) << "the level restarted";
  // One matching parameter in any event is enough; the flag is never set back.
  bool retryReported = false;
  for (const auto& e : sph::AnalyticsSdk::LoggedEvents())
    for (const auto& p : e.parameters) retryReported |= e.name == "page_fail" && p.value == "tap_retry";
  EXPECT_TRUE(retryReported);
}

}  // namespace
