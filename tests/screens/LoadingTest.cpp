// Loading popups with their time-outs, the polling loading page and the dots.
#include <string>
#include <vector>

#include "screens/LoadingDots.h"
#include "screens/PageLoading.h"
#include "screens/PanelLoading.h"
#include "screens/PopupLoading.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Runs the loading popups, the polling page and the dots label on the engine clock and counts what
// they call back. The popup and the panel take their time-out through UIUtil together with a
// separate owner component, so the time-out survives hiding the popup but ends when the owner is
// switched off. PageLoading is armed on the page itself, where a hide by anything other than
// HideLoading counts as the time-out.
struct TimerOwner : sph::Component {};

struct LoadingFixture : ScreensFixture {
  GameObject* ownerObj = Node("GameManager");
  TimerOwner* owner = ownerObj->AddComponent<TimerOwner>();
  int timeouts = 0;
};

TEST_F(LoadingFixture, PopupTimeOutRunsAfterItsSecondsEvenWhenHiddenEarlier) {
  GameObject* popup = Node("PopupLoadingPanel");
  popup->SetActive(false);
  UIUtil::ShowLoading(popup, "Loading", [this] { ++timeouts; }, 5, owner);
  EXPECT_TRUE(popup->activeSelf());
  Run(1.0);
  UIUtil::Hide(popup);
  // 1.0 + 3.9 = 4.9 s, just short of the five; the next 0.2 s crosses it.
  Run(3.9);
  EXPECT_EQ(timeouts, 0);
  Run(0.2);
  EXPECT_EQ(timeouts, 1);
  // Longer than a whole further period, so a repeating timer would show up as a second call.
  Run(6.0);
  EXPECT_EQ(timeouts, 1);
}

TEST_F(LoadingFixture, PopupLeftUpIsHiddenByItsTimeOutUnlessTheOwnerWentAway) {
  GameObject* popup = Node("PopupLoadingPanel");
  UIUtil::ShowLoading(popup, "", [this] { ++timeouts; }, 2, owner);
  Run(2.1);
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(popup->activeSelf());

  UIUtil::ShowLoading(popup, "", [this] { ++timeouts; }, 2, owner);
  // With the owner off nothing is left to hide the popup, so it stays up and the count keeps the 1
  // from the first round.
  ownerObj->SetActive(false);
  Run(3.0);
  EXPECT_EQ(timeouts, 1) << "the timer ends with its owner";
  EXPECT_TRUE(popup->activeSelf());
}

TEST_F(LoadingFixture, PanelChecksWithItsSeedWhileShownAndTimesOutWithIt) {
  GameObject* go = Node("PanelLoading");
  auto* panel = go->AddComponent<PanelLoading>();
  go->SetActive(false);
  std::vector<float> checks;
  float timedOutSeed = 0.0f;
  // 0.5 is the step between checks, 3 the time-out in seconds, and 7 the seed handed to both
  // callbacks.
  UIUtil::ShowLoadingDialog(go, "", [&](float s) { timedOutSeed = s; }, 0.5f, [&](float s) { checks.push_back(s); },
                            3, owner, 7.0f);
  EXPECT_EQ(panel->checkStep, 0.5f);
  // Checks fall at 0.5, 1.0 and 1.5 s, which makes three in 1.6 s.
  Run(1.6);
  EXPECT_EQ(checks, (std::vector<float>{7.0f, 7.0f, 7.0f}));
  UIUtil::Hide(go);
  Run(1.0);
  EXPECT_EQ(checks.size(), 3u) << "no checks while hidden";
  // 1.6 + 1.0 + 0.5 = 3.1 s: the time-out still arrives although the panel is hidden.
  Run(0.5);
  EXPECT_EQ(timedOutSeed, 7.0f);
}

struct PageFixture : ScreensFixture {
  GameObject* go = Node("PopupLoadingPanel");
  PageLoading* page = go->AddComponent<PageLoading>();
  int polls = 0, timeouts = 0;
  PageFixture() { go->SetActive(false); }
  void Arm(float timeout) {
    UIUtil::Show(go);
    page->ShowLoading([this] { ++polls; }, [this] { ++timeouts; }, timeout);
  }
};

TEST_F(PageFixture, PollsOnceASecondThenTimesOutOnce) {
  Arm(8.0f);
  Run(7.9);
  EXPECT_EQ(timeouts, 0);
  EXPECT_TRUE(go->activeSelf());
  Run(0.3);
  EXPECT_FALSE(go->activeSelf());
  // The eighth poll falls due at the same moment as the eight-second time-out, so either count is
  // accepted.
  EXPECT_GE(polls, 7);
  EXPECT_LE(polls, 8);
  EXPECT_EQ(timeouts, 1);
  Run(2.0);
  EXPECT_EQ(timeouts, 1);
}

TEST_F(PageFixture, OnlyHideLoadingSkipsTheTimeOut) {
  Arm(8.0f);
  Run(3.0);
  page->HideLoading();
  // Taken after the hide, so a single later poll would break the comparison.
  const int pollsAtHide = polls;
  Run(6.0);
  EXPECT_EQ(polls, pollsAtHide);
  EXPECT_EQ(timeouts, 0);

  Arm(8.0f);
  Run(3.0);
  UIUtil::Hide(go);
  EXPECT_EQ(timeouts, 1) << "a hide by other code is a time-out, at that moment";
}

TEST_F(PageFixture, NeitherAnUnarmedPageNorATornDownOneReports) {
  UIUtil::Show(go);
  UIUtil::Hide(go);
  EXPECT_EQ(timeouts, 0);
  Arm(8.0f);
  // Destroying an armed page must not count as a hide by other code, which would have reported a
  // time-out.
  sph::DestroyImmediate(go);
  EXPECT_EQ(timeouts, 0);
}

TEST_F(ScreensFixture, DotsCountUpToThreeThenEmptyOneStepASecond) {
  // The label sits at child 0 / 0 / 0 / 2 of the popup.
  GameObject* go = Node("PopupLoading");
  GameObject* deep = Node("c", Node("b", Node("a", go)));
  Node("x", deep);
  Node("y", deep);
  sph::Text* label = Label("txt", deep);
  go->SetActive(false);
  auto* popup = go->AddComponent<PopupLoading>();
  UIUtil::Show(go);
  ASSERT_EQ(popup->txt.Get(), label);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    // The extra frame moves each reading just past the one-second step instead of onto it.
    Run(1.0 + FRAME);
    seen.push_back(label->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "", "."}));
  EXPECT_EQ(LoadingDots::counterDot(0), "");
  EXPECT_EQ(LoadingDots::FindLabel(deep), nullptr);
}

}  // namespace
