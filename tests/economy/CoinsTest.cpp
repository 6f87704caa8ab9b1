// The wallet's on-screen counters and the coin flights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "economy/Coin.h"
#include "economy/CoinHelper.h"
#include "economy/CoinsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using sph::GameObject;

namespace {

// Checks how gold counts on a label and how pooled coins fly to a target, by stepping simulated
// time through the engine. The base fixture supplies the engine, an in-memory store and a coin
// prefab, and the burst and helper fixtures add a pool to it. The counting tests sample the label
// as frames pass. The flight tests compare the idle queue with the coins in the air, before and
// after landing.
constexpr double FRAME = 1.0 / 60.0;

// Opens an in-memory store for every test, so the gold a test reads is the gold it set itself.
struct CoinsFixture : ::testing::Test {
  CoinsFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
  }
  sph::Engine engine;
  sph::Prefab coinImage{"coin", [](GameObject& root) { root.AddComponent<sph::Image>()->sprite = "coin"; }};

  GameObject* Canvas() { return sph::CreateUiObject("Canvas"); }
  sph::Text* Label(const std::string& text, GameObject* parent) {
    auto* t = sph::CreateUiObject("coinTxt", parent->transform())->AddComponent<sph::Text>();
    t->text = text;
    return t;
  }
};

// Every value the label takes while a Coin counts, in order (repeats dropped),
// and the game time at which it shows its last value.
struct Counted {
  std::vector<int> values;
  double endedAt = 0.0;
};

// Runs 400 frames of 0.01 s, twice the length of a full count, so a late extra change would show
// up too. The label is read once before the first frame because IncrGoldAnimation takes its first
// step at once: 100 to 150 starts the list with 102, not 100. The text must begin with a number,
// or std::stoi throws. endedAt stays 0 when the label does not change.
Counted CountOn(sph::Engine& engine, Coin* coin) {
  Counted out;
  const double start = sph::Time::time();
  coin->IncrGoldAnimation();
  out.values.push_back(std::stoi(coin->text->text));
  for (int frame = 0; frame < 400; ++frame) {
    engine.Frame(0.01);
    const int v = std::stoi(coin->text->text);
    if (v != out.values.back()) {
      out.values.push_back(v);
      out.endedAt = sph::Time::time() - start;
    }
  }
  return out;
}

// Lists twenty equal steps and then the closing jump: Steps(100, 2, 150) gives 102 up to 140, then
// 150. The last value is added only when the steps miss it, since CountOn drops repeats.
std::vector<int> Steps(int from, int delta, int last) {
  std::vector<int> v;
  for (int i = 1; i <= 20; ++i) v.push_back(from + i * delta);
  if (v.back() != last) v.push_back(last);
  return v;
}

TEST_F(CoinsFixture, SteppingLabelEndsExactlyOnTheStoredGold) {
  struct Case {
    int shown, stored;
    std::vector<int> values;
  };
  const Case cases[] = {
      {100, 150, Steps(100, 2, 150)},  // 50 / 20 = 2, the rest comes at the end
      {150, 100, Steps(150, -2, 100)},
      {0, 7, {0, 7}},                  // 7 / 20 truncates to 0
      {300, 300, {300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.stored));
    GameObject* go = Canvas();
    auto* coin = go->AddComponent<Coin>();
    coin->text = Label(std::to_string(c.shown), go);
    sph::Prefs::SetInt(PrefKeys::GOLD, c.stored);
    const Counted counted = CountOn(engine, coin);
    EXPECT_EQ(counted.values, c.values);
    // With a single value the label stood still and there is no end time to check.
    if (c.values.size() > 1) {
      EXPECT_GE(counted.endedAt, 1.95) << "twenty steps of a tenth of a second";
      EXPECT_LE(counted.endedAt, 2.5);
    }
    sph::DestroyImmediate(go);
  }
}

// The count starts from 0, so 40 gold gives steps of 40 / 20 = 2, and the first shows before any
// frame has run.
TEST_F(CoinsFixture, SteppingLabelReadsAnUnreadableLabelAsZero) {
  GameObject* go = Canvas();
  auto* coin = go->AddComponent<Coin>();
  coin->text = Label("gold", go);
  sph::Prefs::SetInt(PrefKeys::GOLD, 40);
  coin->IncrGoldAnimation();
  EXPECT_EQ(coin->text->text, "2");
  engine.RunFor(3.0, 0.01);
  EXPECT_EQ(coin->text->text, "40");
}

TEST_F(CoinsFixture, HeadBarCountsUpOverTwoSecondsThenCallsBack) {
  GameObject* bar = Canvas();
  auto* coins = bar->AddComponent<CoinsManager>();
  coins->coinUIText = Label("0", bar);
  int done = 0;
  // The second argument is the amount to add, so the count ends on 1200 + 100 = 1300. The samples
  // at 1.0, 1.9 and 2.1 s bracket that end, and one more second shows that the callback does not
  // repeat.
  coins->CoinShow(1200, 100.0f, [&] { ++done; });
  engine.RunFor(1.0, FRAME);
  const int midway = coins->Coins();
  EXPECT_GT(midway, 1200);
  EXPECT_LT(midway, 1300);
  EXPECT_EQ(done, 0);
  engine.RunFor(0.9, FRAME);
  EXPECT_LT(coins->Coins(), 1300) << "at 1.9 s the count is still under way";
  EXPECT_EQ(done, 0);
  engine.RunFor(0.2, FRAME);
  EXPECT_EQ(coins->Coins(), 1300);
  EXPECT_EQ(coins->coinUIText->text, "1300");
  EXPECT_EQ(done, 1);
  engine.RunFor(1.0, FRAME);
  EXPECT_EQ(done, 1);
}

TEST_F(CoinsFixture, HeadBarLoadsTheWalletWithoutTouchingItsLabel) {
  sph::Prefs::SetInt(PrefKeys::GOLD, 640);
  GameObject* bar = sph::CreateUiObject("HeadBar");
  bar->SetActive(false);
  auto* coins = bar->AddComponent<CoinsManager>();
  coins->coinUIText = Label("label", bar);
  bar->SetActive(true);
  EXPECT_EQ(coins->Coins(), 640);
  EXPECT_EQ(coins->coinUIText->text, "label");
  coins->SetCoins(700);
  EXPECT_EQ(coins->coinUIText->text, "700");
}

struct BurstFixture : CoinsFixture {
  GameObject* bar = nullptr;
  GameObject* goal = sph::CreateUiObject("goal");
  CoinsManager* coins = nullptr;
  // Activation comes last because the component builds its pool when it starts, and by then
  // maxCoins and the template must be set.
  void Make(int pool) {
    bar = sph::CreateUiObject("HeadBar");
    bar->SetActive(false);
    coins = bar->AddComponent<CoinsManager>();
    goal->transform()->SetPosition({600.0f, 1200.0f, 0.0f});
    coins->target = goal;
    coins->animatedCoinTemplate = coinImage;
    coins->maxCoins = pool;
    coins->minAnimDuration = 0.4f;
    coins->maxAnimDuration = 0.8f;
    bar->SetActive(true);
  }
  // Pooled coins are children of the bar and idle ones are inactive, so the active children are
  // the coins in flight.
  int Active() const {
    int n = 0;
    for (sph::Transform* c : bar->transform()->Children()) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(BurstFixture, ABurstFliesEveryIdleCoinWhateverTheAmount) {
  struct Case {
    int pool, amount, flying;
  };
  // A pool of 20 empties for an amount of 0 or 1 alike, while a pool of 80 sends 50 and keeps 30
  // queued.
  for (const Case c : {Case{20, 0, 20}, Case{20, 1, 20}, Case{80, 3, 50}}) {
    SCOPED_TRACE(c.pool);
    Make(c.pool);
    ASSERT_EQ(static_cast<int>(coins->coinsQueue.size()), c.pool);
    coins->AddCoins({100.0f, 100.0f, 0.0f}, c.amount);
    EXPECT_EQ(Active(), c.flying);
    EXPECT_EQ(static_cast<int>(coins->coinsQueue.size()), c.pool - c.flying);
    sph::DestroyImmediate(bar);
  }
}

TEST_F(BurstFixture, ASecondBurstUsesOnlyCoinsThatCameBack) {
  Make(10);
  const size_t objectsBefore = sph::Object::LiveCount();
  coins->AddCoins({100.0f, 100.0f, 0.0f}, 10);
  // The first burst has emptied the queue, so this one finds nothing to launch and the count stays
  // at ten.
  coins->AddCoins({100.0f, 100.0f, 0.0f}, 10);
  EXPECT_EQ(Active(), 10);
  EXPECT_TRUE(coins->coinsQueue.empty());
  engine.RunFor(1.0, FRAME);
  EXPECT_EQ(Active(), 0) << "every coin landed and was put away";
  EXPECT_EQ(coins->coinsQueue.size(), 10u);
  for (sph::Transform* c : bar->transform()->Children())
    EXPECT_EQ(c->Position(), glm::vec3(600.0f, 1200.0f, 0.0f));
  EXPECT_LE(sph::Object::LiveCount(), objectsBefore) << "a burst makes no objects";
}

struct HelperFixture : CoinsFixture {
  // canvas must stay declared before goal, whose initializer uses it; members are initialized in
  // declaration order.
  GameObject* canvas = Canvas();
  GameObject* goal = sph::CreateUiObject("goal", canvas->transform());
  CoinHelper* helper = nullptr;
  void Make(int pool) {
    GameObject* go = sph::CreateUiObject("CoinHelper", canvas->transform());
    go->SetActive(false);
    helper = go->AddComponent<CoinHelper>();
    helper->target = goal;
    helper->animatedCoinTemplate = coinImage;
    helper->maxCoins = pool;
    go->SetActive(true);
  }
};

TEST_F(HelperFixture, AButtonPressLaunchesThePoolOnceItHoldsThreeOrMore) {
  struct Case {
    int pool, launched;
  };
  // A pool of 2 is below the threshold and sends a single coin, leaving one queued. After 1.1 s
  // the flights are over: Coins has gone up by one per launched coin and the queue is full again.
  for (const Case c : {Case{5, 5}, Case{3, 3}, Case{2, 1}}) {
    SCOPED_TRACE(c.pool);
    Make(c.pool);
    ASSERT_EQ(static_cast<int>(helper->coinsQueue.size()), c.pool);
    helper->ClickBtn({10.0f, 10.0f, 0.0f});
    EXPECT_EQ(static_cast<int>(helper->coinsQueue.size()), c.pool - c.launched);
    engine.RunFor(1.1, FRAME);
    EXPECT_EQ(helper->Coins, c.launched);
    EXPECT_EQ(static_cast<int>(helper->coinsQueue.size()), c.pool);
  }
}

}  // namespace
