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

constexpr double FRAME = 1.0 / 60.0;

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

TEST_F(CoinsFixture, SteppingLabelEndsExactlyOnTheStoredGold) {
  struct Case {
    int shown, stored;
    int firstStep, lastStep;  // values after step 1 and step 20
  };
  const Case cases[] = {
      {100, 150, 102, 140},  // 50 / 20 = 2, the rest comes at the end
      {150, 100, 148, 110},
      {300, 300, 300, 300},
      {0, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.stored));
    GameObject* go = Canvas();
    auto* coin = go->AddComponent<Coin>();
    coin->text = Label(std::to_string(c.shown), go);
    sph::Prefs::SetInt(PrefKeys::GOLD, c.stored);
    std::vector<std::string> seen;
    coin->IncrGoldAnimation();
    seen.push_back(coin->text->text);  // the first step is shown at once
    // Then one sample in the middle of each following 0.1 s step.
    engine.RunFor(0.05, 0.01);
    for (int step = 2; step <= 21; ++step) {
      engine.RunFor(0.1, 0.01);
      seen.push_back(coin->text->text);
    }
    ASSERT_EQ(seen.size(), 21u);
    EXPECT_EQ(seen[0], std::to_string(c.firstStep));
    EXPECT_EQ(seen[19], std::to_string(c.lastStep));
    EXPECT_EQ(seen[20], std::to_string(c.stored));
    engine.RunFor(0.5, 0.01);
    EXPECT_EQ(coin->text->text, std::to_string(c.stored));
    sph::DestroyImmediate(go);
  }
}

TEST_F(CoinsFixture, HeadBarCountsUpOverTwoSecondsThenCallsBack) {
  GameObject* bar = Canvas();
  auto* coins = bar->AddComponent<CoinsManager>();
  coins->coinUIText = Label("0", bar);
  int done = 0;
  coins->CoinShow(1200, 100.0f, [&] { ++done; });
  engine.RunFor(1.0, FRAME);
  const int midway = coins->Coins();
  EXPECT_GT(midway, 1200);
  EXPECT_LT(midway, 1300);
  EXPECT_EQ(done, 0);
  engine.RunFor(1.1, FRAME);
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
