#pragma once
// The runner scene's skin shop: road surfaces on tab 1, scene styles on tab 2.
// The player never picks what to buy: a tab's unlock button spends the tab's
// next price and unlocks the last still-locked item after a highlight has run
// four times over the locked items (0.1, 0.1, 0.2 and 0.3 s per item) and the
// item has flashed for 1.2 s. Owned items are applied by tapping them. A
// reward button pays `plusGold` for a watched rewarded ad; while that ad is
// loading a popup waits, polled once a second, for at most 10 s of its own
// visible time.
//
// Persisted state: "shop_1" / "shop_2" (text: owned item indices joined by
// ",", in unlock order; absent or "" reads as "0") and "shop_1_cur" /
// "shop_2_cur" (the item in use). The unlock run and item taps decide by the
// sprite an item shows and the price by the number on the unlock button;
// ListShow() keeps both in step with the settings.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

// The controls of one tab's page, set in the scene. Every item object has an
// Image (its state), a Button, and two children: 0 the preview picture and
// 1 the check mark. The reward button has a label and two marks that change
// with ad readiness.
struct ShopPage {
  sph::Ref<sph::GameObject> page;
  std::vector<sph::Ref<sph::GameObject>> items;  // the grid, in item order
  sph::Ref<sph::GameObject> unlockBtn;
  sph::Ref<sph::Text> unlockTxt;  // the next price
  sph::Ref<sph::GameObject> rewardBtn;
  sph::Ref<sph::Text> rewardTxt;  // "+100"
  sph::Ref<sph::GameObject> rewardMark0, rewardMark1;
};

class Shop : public sph::Component {
 public:
  static inline sph::Ref<Shop> Instance;

  static constexpr int plusGold = 100;  // gold paid by one reward ad
  // Prices by position in the unlocking order; item 0 (price 0) is owned from
  // the start, so a tab has as many prices as items.
  static inline const std::map<int, std::vector<int>> itemsPrice = {
      {1, {0, 2500, 2500, 5000, 10000, 20000}},
      {2, {0, 10000}},
  };
  static constexpr float rewardAdTimeout = 10.0f;  // seconds the loading popup may stay
  static constexpr float CHECK_SECONDS = 1.0f;     // the loading popup's poll
  static constexpr int RUN_PASSES = 4;
  static constexpr float FLASH_SECONDS = 0.3f;     // each of the four flash steps
  static constexpr float SELECTED_TAB_HEIGHT = 4.0f, TAB_HEIGHT = 3.0f, TAB_WIDTH = 3.0f;  // tab button scales

  int currentIndex = 1;  // the tab on show (1 or 2)
  std::vector<sph::Ref<sph::GameObject>> tabs;  // tab buttons; entry 0 is tab 1
  std::vector<ShopPage> pages;                   // entry 0 is tab 1
  // Sprite names of the looks.
  std::string selectedImg, unselectedImg;
  std::string shopOnImg;     // owned, not in use
  std::string shopOnImgTap;  // pressed look of an owned item not in use
  std::string shopOffImg;    // locked
  std::string shopUsedImg;   // in use
  std::string shopWhiteImg;  // the highlight of an unlock run
  std::string selectedItemImg, rewardBtnDisabledImg;  // not used
  std::string rewardBtnEnableImg;  // a reward button when an ad is ready
  std::vector<std::string> roads, scenes;  // preview sprites by item index
  bool isRandoming = false;            // an unlock run is going on
  float checkRewardAdDeltaTime = 0.0f;  // seconds since the last poll
  float rewardAdTimeoutCounter = 0.0f;  // visible seconds of the loading popup; reset only by the time-out
  int coroIndex = 0;                    // passes of the current run
  sph::Ref<sph::GameObject> lastTransform;  // the item the highlight left last: the one being unlocked

  void Awake() override;
  void Update() override;  // the loading popup's watch

  void InitShop();
  void TabTap(int index);                  // 0 or 1
  void ImgTap(std::string_view sepsIndex);  // "tab_item", e.g. "1_3"
  void RandomUnlockBtn(int index);          // the tab, 1 or 2
  void RewardAdBtn();
  void ShowRewardGoldAnimation();
  void ListShow(int index);

  // The owned items of `tab` as stored, "0" for an absent or empty list.
  static std::vector<std::string> OwnedList(int tab);

 private:
  ShopPage* PageOf(int tab);
  sph::Routine UnlockRun(int tab, std::vector<sph::Ref<sph::GameObject>> locked);
  void FinishUnlock(int tab);
  void SelectTab(int tabButton);
  void PayReward();
};
