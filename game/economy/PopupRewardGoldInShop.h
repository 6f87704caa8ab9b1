#pragma once
// The shop's small reward popup: a rewarded ad through the runner's ad policy
// pays Shop::plusGold, counts the head bar up, flies coins from the popup
// 0.2 s later and closes the popup 2 s after that. Its buttons are bound in
// the scene.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class PopupRewardGoldInShop : public sph::Component {
 public:
  static constexpr float COINS_DELAY = 0.2f;  // seconds from the payment to the flying coins
  static constexpr float CLOSE_DELAY = 2.0f;  // seconds from the coins to closing

  static inline sph::Ref<PopupRewardGoldInShop> instance;

  void Awake() override;
  void RewardGoldBtn();
  void ClosedBtn();

 private:
  void Pay();
  sph::Routine CoinsThenClose();
};
