#pragma once
// The second scene's copy of the runner's skin shop: the same tabs, prices,
// keys and unlock run (a skin owned in one shop is owned in the other), but
// it binds its own controls the first time it becomes active, sends no
// analytics, shows its toasts at the default place, never watches for a
// loading ad, and its reward button only opens a dialog: it pays no gold.
#include <string_view>

#include "economy/Shop.h"
#include "platform/i18n/Translate.h"

class PageShop : public Shop {
 public:
  static constexpr std::string_view REWARD_TEXT = N_("Watch ads to reward coins");
  static constexpr std::string_view REWARD_YES_LOG = "用户点击了Yes，此时观看广告";
  static constexpr std::string_view RANDOMING_TOAST = N_("Randoming, Wait a few seconds.");

  // Shown on the reward buttons only ("+1000"); the page pays nothing.
  int plusGold = 1000;
  float rewardAdTimeout = 30.0f;
  bool isPlayerWaitRewardAd = false;
  sph::Ref<sph::GameObject> closeBtn;

  PageShop();
  void Awake() override {}   // the class-wide Instance stays the runner's
  void Update() override {}  // no loading-popup watch
  void OnEnable() override;

  void InitShop() override;
  void ListShow(int index) override;
  void RewardAdBtn() override;
  // The close button: toggles the page off, unless an unlock run is going on.
  void CloseBtn();

 protected:
  int RewardGoldShown() const override { return plusGold; }

 private:
  bool initialised_ = false;
};
