// The runner's result page: the gold it shows and when its next button comes.
#include <initializer_list>
#include <string>

#include "runner/Player.h"
#include "screens/LevelUp.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Lays out a result page by hand, leaves it asleep, and checks the two gold texts and the delay
// before the next button. A test puts a ball index on Player::instance, shows the page through
// UIUtil, then moves the engine clock with Run. The index has to be set before the page is shown,
// because the texts are read straight after.
struct LevelUpFixture : ScreensFixture {
  GameObject* page = Node("PopupGameEndConfirmPanel");
  GameObject* box = nullptr;
  sph::Text* gold = nullptr;
  sph::Text* rewardAmount = nullptr;
  GameObject* next = nullptr;
  LevelUp* levelUp = nullptr;
  GameObject* playerObj = nullptr;

  LevelUpFixture() {
    page->SetActive(false);
    GameObject* content = Node("content", page);
    Node("head", content);
    box = Node("box", Node("body", content));
    Node("light", box);
    GameObject* score = Node("scoreGroup", box);
    for (int i = 0; i < 4; ++i) Node("part" + std::to_string(i), score);
    gold = Label("goldTxt", score);
    for (int i = 2; i < 5; ++i) Node("part" + std::to_string(i), box);
    // Only btnNext is assigned by the fixture; the screen has to find this button by itself, as
    // the test's last checks confirm.
    GameObject* reward = ButtonNode("btnReward", box);
    Node("icon", reward);
    GameObject* amount = Node("amount", reward);
    Node("a", amount);
    Node("b", amount);
    rewardAmount = Label("goldTxt", amount);
    next = ButtonNode("btnNext", page);
    levelUp = page->AddComponent<LevelUp>();
    levelUp->btnNext = next;

    // The finish gold comes from the player's current ball; the player
    // stays asleep, only its ball index matters here.
    playerObj = Node("Player");
    playerObj->SetActive(false);
    Player::instance = playerObj->AddComponent<Player>();
  }
  // The static reference outlives the fixture, so without the reset the next test would start with
  // this one's player.
  ~LevelUpFixture() override { Player::instance.Reset(); }
};

TEST_F(LevelUpFixture, ShowsTheBallsGoldAndThreeTimesItThenBringsNext) {
  struct Case {
    int ball;
    const char* gold;
    const char* reward;
  };
  for (const Case c : {Case{6, "+ 70", "210"}, Case{10, "+ 200", "600"}, Case{0, "+ 10", "30"}}) {
    SCOPED_TRACE(c.ball);
    Player::instance->childBallID = c.ball;
    UIUtil::Show(page);
    EXPECT_EQ(gold->text, c.gold);
    EXPECT_EQ(rewardAmount->text, c.reward);
    // From the second row on this also proves that showing the page puts the button away again,
    // since the row before left it on.
    EXPECT_FALSE(next->activeSelf());
    // 1.9 s and then 2.1 s bracket the two-second delay.
    Run(1.9);
    EXPECT_FALSE(next->activeSelf());
    Run(0.2);
    EXPECT_TRUE(next->activeSelf());
    UIUtil::Hide(page);
  }
  EXPECT_EQ(levelUp->btnReward->name(), "btnReward");
  EXPECT_EQ(LevelUp::Instance.Get(), levelUp);
}

TEST_F(LevelUpFixture, HiddenBeforeTwoSecondsTheNextButtonStaysAway) {
  UIUtil::Show(page);
  Run(1.0);
  UIUtil::Hide(page);
  // Three seconds in total, so a delay that survived the hide would have fired by now.
  Run(2.0);
  EXPECT_FALSE(next->activeSelf());
}

}  // namespace
