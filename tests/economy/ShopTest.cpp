// The skin shop: drawing the tabs from the settings, the unlock run, applying
// owned skins, and the reward button with its loading popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "economy/Shop.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "runner/GameManager.h"
#include "screens/UIManager.h"

using sph::GameObject;
using sph::Prefs;

namespace {

// Exercises the skin shop against a small hand-built scene and an in-memory store. The fixture
// wires two tabs of items, a road to repaint and an analytics log; the tests then open the shop,
// press its buttons and let simulated time pass. Results are read in three places: the sprites and
// labels on screen, the stored settings, and the logged events. An unlock run takes several
// seconds and pays only at its end, so many checks depend on how much time has passed.
constexpr double FRAME = 1.0 / 60.0;
// An unlock run over n locked items: four passes of 0.1, 0.1, 0.2 and 0.3 s
// per item, then the 1.2 s flash.
double RunSeconds(int locked) { return 0.7 * locked + 1.2; }

// Holds the scene and the shorthands for reading it. Tab arguments are 1-based like
// Shop::currentIndex and the ShopKey settings, while item arguments are 0-based.
struct ShopFixture : ::testing::Test {
  sph::Engine engine;
  Shop* shop = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  GameObject* loadingPopup = nullptr;
  std::vector<sph::MeshRenderer*> roadCubes;

  // The settings and the analytics log are reached through static calls, so they are reset before
  // any component is built and nothing carries over from an earlier test.
  ShopFixture() {
    sph::Log::SetEcho(false);
    Prefs::OpenInMemory();
    sph::AnalyticsSdk::Reset();
    sph::AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    GameObject* fb = sph::CreateObject("Firebase");
    fb->AddComponent<FirebaseManager>();
    fb->AddComponent<GameFirebase>();

    // A built course: the road group is the first child of "PathCreator".
    GameObject* course = sph::CreateObject("course");
    // The road cubes must hang under this tagged object, since applying a road skin repaints them.
    course->SetTag("PathCreator");
    GameObject* road = sph::CreateObject("road", course->transform());
    for (int i = 0; i < 2; ++i)
      roadCubes.push_back(sph::CreateObject("cube", road->transform())->AddComponent<sph::MeshRenderer>());
    gm = sph::CreateObject("GameManager")->AddComponent<GameManager>();
    gm->roadTextures = {"r0", "r1", "r2", "r3", "r4", "r5"};

    GameObject* canvas = sph::CreateUiObject("Canvas");
    ui = canvas->AddComponent<UIManager>();
    loadingPopup = sph::CreateUiObject("PopupRewardLoadingInShopPanel", canvas->transform());
    loadingPopup->SetActive(false);
    ui->PopupRewardLoadingInShopPanel = loadingPopup;

    GameObject* panel = sph::CreateUiObject("ShopPanel", canvas->transform());
    // The panel stays hidden while its fields are filled in, so Shop first draws itself when a
    // test opens it.
    panel->SetActive(false);
    shop = panel->AddComponent<Shop>();
    shop->selectedImg = "tabOn";
    shop->unselectedImg = "tabOff";
    shop->shopOnImg = "on";
    shop->shopOnImgTap = "onTap";
    shop->shopOffImg = "off";
    shop->shopUsedImg = "used";
    shop->shopWhiteImg = "white";
    shop->roads = {"p0", "p1", "p2", "p3", "p4", "p5"};
    shop->scenes = {"s0", "s1"};
    // tab counts from 1 to match the settings, but the buttons are named from 0 and TabTap takes
    // that 0-based number. Tab 1 gets six items, one for each road, and tab 2 gets two, one for
    // each scene.
    for (int tab = 1; tab <= 2; ++tab) {
      GameObject* tabBtn = sph::CreateUiObject("TabBtn" + std::to_string(tab - 1), panel->transform());
      tabBtn->AddComponent<sph::Image>();
      shop->tabs.emplace_back(tabBtn);
      ShopPage p;
      GameObject* page = sph::CreateUiObject("Tab" + std::to_string(tab), panel->transform());
      p.page = page;
      for (int i = 0; i < (tab == 1 ? 6 : 2); ++i) {
        GameObject* item = sph::CreateUiObject("Item" + std::to_string(i), page->transform());
        item->AddComponent<sph::Image>()->sprite = "off";
        item->AddComponent<sph::Button>();
        // The order of these two children matters: PreviewShown reads child 0 and CheckShown reads
        // child 1.
        sph::CreateUiObject("preview", item->transform())->AddComponent<sph::Image>();
        sph::CreateUiObject("check", item->transform())->AddComponent<sph::Image>();
        p.items.emplace_back(item);
      }
      GameObject* unlock = sph::CreateUiObject("UnlockBtn", page->transform());
      p.unlockBtn = unlock;
      p.unlockTxt = sph::CreateUiObject("Text", unlock->transform())->AddComponent<sph::Text>();
      GameObject* reward = sph::CreateUiObject("RewardBtn", page->transform());
      reward->AddComponent<sph::Image>()->sprite = "reward";
      p.rewardBtn = reward;
      p.rewardTxt = sph::CreateUiObject("Text", reward->transform())->AddComponent<sph::Text>();
      shop->pages.push_back(p);
    }
    ui->ShopPanel = panel;
    // Lets the components start, and then drops the events logged so far, so that Reported sees
    // only what the test itself causes.
    engine.Frame(FRAME);
    sph::AnalyticsSdk::ClearLoggedEvents();
  }

  // SwitchShopBtn is a toggle, so this opens the shop only if it is closed. The frame after it
  // lets the shop draw before a test looks at it.
  void Open() {
    ui->SwitchShopBtn();
    engine.Frame(FRAME);
  }
  void Run(double seconds) { engine.RunFor(seconds, FRAME); }
  // Item(2, 1) is pages[1].items[1], the second scene.
  GameObject* Item(int tab, int i) { return shop->pages[static_cast<size_t>(tab - 1)].items[static_cast<size_t>(i)].Get(); }
  std::string Look(int tab, int i) { return Item(tab, i)->GetComponent<sph::Image>()->sprite; }
  bool PreviewShown(int tab, int i) { return Item(tab, i)->transform()->GetChild(0)->gameObject()->activeSelf(); }
  bool CheckShown(int tab, int i) { return Item(tab, i)->transform()->GetChild(1)->gameObject()->activeSelf(); }
  sph::Text* UnlockLabel(int tab) { return shop->pages[static_cast<size_t>(tab - 1)].unlockTxt.Get(); }
  bool UnlockShown(int tab) { return shop->pages[static_cast<size_t>(tab - 1)].unlockBtn->activeSelf(); }
  static std::string LastToast() {
    const auto shown = sph::Toast::Shown();
    return shown.empty() ? std::string() : shown.back().message;
  }
  // A missing parameter reads as an empty string, so in Reported it can't match a wanted value,
  // which is non-empty whenever it is compared.
  static std::string Param(const sph::AnalyticsSdk::LoggedEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
      if (p.name == name) return p.value;
    return "";
  }
  // An event of that name (and, when given, "m_name" and "m_value") went out.
  static bool Reported(const std::string& name, const std::string& mName = "", const std::string& mValue = "") {
    for (const auto& e : sph::AnalyticsSdk::LoggedEvents()) {
      if (e.name != name) continue;
      if (!mName.empty() && Param(e, "m_name") != mName) continue;
      if (!mValue.empty() && Param(e, "m_value") != mValue) continue;
      return true;
    }
    return false;
  }
};

// With nothing stored, item 0 of each tab is both owned and in use. The unlock price differs by
// tab, 2500 for roads and 10000 for scenes, and the label turns red when the gold falls short.
TEST_F(ShopFixture, AFreshInstallOwnsAndUsesItemZeroOnBothTabs) {
  Prefs::SetInt(PrefKeys::GOLD, 2400);
  Open();
  EXPECT_EQ(shop->currentIndex, 1);
  EXPECT_EQ(Look(1, 0), "used");
  EXPECT_TRUE(CheckShown(1, 0));
  EXPECT_TRUE(PreviewShown(1, 0));
  EXPECT_EQ(Item(1, 0)->GetComponent<sph::Image>()->sprite, "used");
  for (int i = 1; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Look(1, i), "off");
    EXPECT_FALSE(PreviewShown(1, i));
    EXPECT_FALSE(CheckShown(1, i));
  }
  EXPECT_EQ(UnlockLabel(1)->text, "2500");
  EXPECT_EQ(UnlockLabel(1)->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "2400 gold is short of 2500";
  EXPECT_EQ(shop->pages[0].rewardTxt->text, "+100");
  EXPECT_EQ(shop->tabs[0]->GetComponent<sph::Image>()->sprite, "tabOn");
  EXPECT_EQ(shop->tabs[0]->transform()->LocalScale(), glm::vec3(3, 4, 1));
  EXPECT_EQ(shop->tabs[1]->transform()->LocalScale(), glm::vec3(3, 3, 1));
  EXPECT_FALSE(shop->pages[1].page->activeSelf());
  EXPECT_TRUE(Reported("page_shop", "show", "1"));

  // The argument is 0-based and currentIndex is 1-based, so tapping 1 selects tab 2.
  shop->TabTap(1);
  EXPECT_EQ(shop->currentIndex, 2);
  EXPECT_TRUE(shop->pages[1].page->activeSelf());
  EXPECT_FALSE(shop->pages[0].page->activeSelf());
  EXPECT_EQ(Look(2, 0), "used");
  EXPECT_EQ(Look(2, 1), "off");
  EXPECT_EQ(UnlockLabel(2)->text, "10000");
}

TEST_F(ShopFixture, ShortOfGoldToastsThePriceAndSpendsNothing) {
  Prefs::SetInt(PrefKeys::GOLD, 2400);
  Open();
  shop->RandomUnlockBtn(1);
  EXPECT_EQ(LastToast(), "You need 2500 coins");
  EXPECT_FALSE(shop->isRandoming);
  // Waits 0.7 * 5 + 1.2 + 0.5 = 5.2 s, longer than a run over five locked items, so a run started
  // by mistake would have charged by now.
  Run(RunSeconds(5) + 0.5);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 2400);
  // The fallback is an empty string, so reading "0" proves that the starting list was really
  // stored.
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(1), ""), "0");
  EXPECT_FALSE(Reported("page_shop", "click_unlock"));
}

TEST_F(ShopFixture, AnUnlockRunEndsOnTheLastLockedItemAndChargesTheShownPrice) {
  Prefs::SetInt(PrefKeys::GOLD, 2500);
  Open();
  // White means affordable: gold equal to the price is enough.
  EXPECT_EQ(UnlockLabel(1)->color, glm::vec4(1.0f));
  shop->RandomUnlockBtn(1);
  EXPECT_TRUE(shop->isRandoming);
  EXPECT_TRUE(Reported("page_shop", "click_unlock", "road"));
  EXPECT_EQ(Look(1, 1), "white") << "the highlight starts on the first locked item";
  // The first pass spends 0.1 s on each item, so at 0.15 s the highlight has moved from item 1 to
  // item 2.
  Run(0.15);
  EXPECT_EQ(Look(1, 1), "off");
  EXPECT_EQ(Look(1, 2), "white");

  // A second unlock tap and a tab tap during the run change nothing.
  shop->RandomUnlockBtn(1);
  shop->TabTap(1);
  EXPECT_EQ(shop->currentIndex, 1);
  EXPECT_TRUE(shop->pages[0].page->activeSelf());

  // Five locked items make a run of 4.7 s: 3.5 s of passes and 1.2 s of flashing. This stops at
  // 4.6 s, where the gold must still be untouched, and the next 0.2 s crosses the end.
  Run(RunSeconds(5) - 0.15 - 0.1);
  EXPECT_TRUE(shop->isRandoming) << "still flashing";
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 2500);
  Run(0.2);
  EXPECT_FALSE(shop->isRandoming);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 0);
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(1), ""), "0,5");
  EXPECT_EQ(Look(1, 5), "on") << "owned, not put in use";
  // Unlocking adds item 5 to the owned list but leaves item 0 as the one in use.
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ShopCurKey(1), -1), 0);
  EXPECT_EQ(Look(1, 0), "used");
  EXPECT_EQ(UnlockLabel(1)->text, "2500");
  EXPECT_EQ(shop->coroIndex, Shop::RUN_PASSES);
}

TEST_F(ShopFixture, ThreeRoadUnlocksGainItemsFiveFourThreeForTenThousand) {
  Prefs::SetInt(PrefKeys::GOLD, 12000);
  Open();
  // Each run gains the last locked item, so the next has one item fewer and is 0.7 s shorter: 4.7,
  // 4.0 and 3.3 s. The prices are 2500, 2500 and 5000, which leaves 2000 of the 12000 gold, and
  // the fourth unlock is then offered at 10000.
  for (int locked = 5; locked >= 3; --locked) {
    shop->RandomUnlockBtn(1);
    Run(RunSeconds(locked) + 0.1);
  }
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(1), ""), "0,5,4,3");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 2000);
  EXPECT_EQ(UnlockLabel(1)->text, "10000");
  for (int i : {3, 4, 5}) EXPECT_EQ(Look(1, i), "on");
  for (int i : {1, 2}) EXPECT_EQ(Look(1, i), "off");
}

TEST_F(ShopFixture, TheSceneTabsOnlyUnlockHidesItsButton) {
  Prefs::SetInt(PrefKeys::GOLD, 10000);
  Prefs::SetString(PrefKeys::ShopKey(2), "");  // an empty list reads as "0"
  Open();
  shop->TabTap(1);
  EXPECT_TRUE(UnlockShown(2));
  shop->RandomUnlockBtn(2);
  EXPECT_TRUE(Reported("page_shop", "click_unlock", "scene"));
  // One locked item makes a run of 1.9 s. Afterwards both scenes are owned, so there is nothing
  // left to sell on this tab.
  Run(RunSeconds(1) + 0.1);
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(2), ""), "0,1");
  EXPECT_FALSE(UnlockShown(2));
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 0);
}

TEST_F(ShopFixture, TappingItemsAppliesOwnedOnesAndToastsLockedOnes) {
  Prefs::SetString(PrefKeys::ShopKey(1), "0,5");
  Prefs::SetString(PrefKeys::ShopKey(2), "0,1");
  Open();
  // The text is the tab and the item joined by an underscore: tab 1, item 5. Applying it stores
  // the index under two keys, the shop's own and the road's, and paints the cubes with entry 5 of
  // the game manager's textures, not with the shop's preview "p5". The event reports the item
  // counted from 1, hence "6".
  shop->ImgTap("1_5");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ShopCurKey(1), 0), 5);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ROAD_INDEX, 0), 5);
  for (auto* cube : roadCubes) EXPECT_EQ(cube->material().mainTexture, "r5");
  EXPECT_EQ(Look(1, 5), "used");
  EXPECT_EQ(Look(1, 0), "on");
  EXPECT_TRUE(Reported("page_shop", "click_item_road", "6"));

  // Empties the log, because the event from the first tap would otherwise satisfy the check below.
  sph::AnalyticsSdk::ClearLoggedEvents();
  shop->ImgTap("1_5");  // the item in use
  EXPECT_FALSE(Reported("page_shop"));
  shop->ImgTap("1_2");
  EXPECT_EQ(LastToast(), "Tap random unlock button");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ShopCurKey(1), 0), 5);

  shop->TabTap(1);
  shop->ImgTap("2_1");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::SCENESTYLE_INDEX, 0), 1);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ShopCurKey(2), 0), 1);
  EXPECT_TRUE(Reported("page_shop", "click_item_scene", "2"));
  EXPECT_TRUE(Reported("click_setting_scene"));
}

TEST_F(ShopFixture, TheFlashingItemIsNotAppliedBeforeItIsBought) {
  Prefs::SetInt(PrefKeys::GOLD, 10000);
  Open();
  shop->TabTap(1);
  shop->RandomUnlockBtn(2);
  Run(0.7 + 0.05);  // the flash has begun: item 1 shows the owned look
  ASSERT_EQ(Look(2, 1), "on");
  // The item is drawn as owned but is not yet in the stored list, so the tap must leave both the
  // shop's choice and the scene setting at 0.
  shop->ImgTap("2_1");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ShopCurKey(2), 0), 0);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::SCENESTYLE_INDEX, 0), 0);
  // Brings the total to 2.05 s, past the 1.9 s run, to show that the tap did not disturb the
  // purchase.
  Run(1.3);
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(2), ""), "0,1");
}

TEST_F(ShopFixture, TheRewardButtonWaitsForAnUnlockRunToEnd) {
  Prefs::SetInt(PrefKeys::GOLD, 2500);
  Open();
  shop->RandomUnlockBtn(1);
  // A press during the run only toasts and logs no click; the same press after the run does log
  // one.
  shop->RewardAdBtn();
  EXPECT_EQ(LastToast(), "Randoming, Wait a few seconds.");
  EXPECT_FALSE(Reported("page_shop", "click_reward"));
  Run(RunSeconds(5) + 0.1);
  shop->RewardAdBtn();
  EXPECT_TRUE(Reported("page_shop", "click_reward"));
  EXPECT_FALSE(loadingPopup->activeSelf()) << "no ad adapter in this scene: nothing to wait for";
}

TEST_F(ShopFixture, ReopeningTheShopRedrawsTabOneFromTheSettings) {
  Open();
  shop->TabTap(1);
  // The shop is closed while tab 2 is selected and the settings then change behind it. Opening it
  // again must return to tab 1 and read the new values rather than keep the old drawing.
  ui->SwitchShopBtn();  // closed
  Prefs::SetString(PrefKeys::ShopKey(1), "0,5,4");
  Prefs::SetInt(PrefKeys::ShopCurKey(1), 4);
  Open();
  EXPECT_EQ(shop->currentIndex, 1);
  EXPECT_TRUE(shop->pages[0].page->activeSelf());
  EXPECT_EQ(Look(1, 4), "used");
  EXPECT_EQ(Look(1, 5), "on");
  EXPECT_EQ(Look(1, 0), "on");
  // Three owned roads put the next unlock at 5000.
  EXPECT_EQ(UnlockLabel(1)->text, "5000");
}

}  // namespace
