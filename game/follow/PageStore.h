#pragma once
// The follow scene's ball store: six balls in a grid, a turning preview of
// the selected one, one price for every ball. The unlock button spends the
// price and, after a run of flashes over the locked items, owns the last
// locked item in grid order; the reward button pays gold for a rewarded ad.
// The buttons only publish on the event bus; the follow controller answers
// through UnlockRandom() and ShowReward().
//
// Settings: "SHOP_ITEMS" (text, owned indices joined by ",", in unlock order;
// absent means only ball 0), "CURRENT_BALL" (the selection), "GOLD".
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageStore : public sph::Component {
 public:
  static constexpr int ITEM_COUNT = 6;
  static constexpr int PASSES = 4;
  static constexpr float FLASH_STEP = 0.3f;  // seconds per half of the final flash
  static constexpr glm::vec4 GREY{0.68f, 0.68f, 0.68f, 1.0f};
  static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

  int minGold = 2500;     // price of one ball
  int rewardGold = 1000;  // paid by one reward ad
  sph::Ref<sph::GameObject> btnClose;
  sph::Ref<sph::GameObject> btnRewardAd;
  sph::Ref<sph::GameObject> btnLeft;
  sph::Ref<sph::GameObject> btnRight;
  sph::Ref<sph::GameObject> btnUnlock;     // the look for too little gold
  sph::Ref<sph::GameObject> btnUnlockUse;  // the working one
  sph::Ref<sph::Text> coins;
  bool isUnlocking = false;
  std::array<sph::Ref<sph::GameObject>, ITEM_COUNT> balls;
  std::array<sph::Ref<sph::GameObject>, ITEM_COUNT> items;
  std::array<std::string, ITEM_COUNT> unlockItems;  // each item's picture once owned
  std::string unlockBg = "item_unlock";
  std::string lockBg = "item_lock";
  std::string selectedUnlockBg = "item_selected";
  bool isWatchRewardAdSuccess = false;
  std::vector<std::string> unlockItemsIndex;
  int colorIndex = 0;
  sph::Ref<sph::GameObject> lastTransform;

  void Awake() override;
  void OnEnable() override;

  void UnlockRandom();
  void ShowReward(bool flag);
  void ItemTap(int index);
  void setSelectItem(int index);
  void setUnlockItem(int index);

 private:
  bool Owns(int index) const;
  bool OwnsAll() const { return static_cast<int>(unlockItemsIndex.size()) >= ITEM_COUNT; }
  void RefreshUnlockButtons();
  sph::Routine UnlockRun(std::vector<sph::Ref<sph::GameObject>> locked);
  void FinishUnlock();
};
