/*
 * Pays the shop's reward gold once the ad policy reports success, storing the gold before any
 * animation starts, so the payment does not depend on the coins or the popup.
 */
#include "economy/PopupRewardGoldInShop.h"

#include "ads/GameAd.h"
#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "economy/Coin.h"
#include "economy/CoinHelper.h"
#include "economy/Shop.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "screens/UIUtil.h"

void PopupRewardGoldInShop::Awake() { instance = this; }

void PopupRewardGoldInShop::RewardGoldBtn() {
  GameAd* ads = GameAd::instance.Get();
  if (!ads) return;
  sph::Ref<PopupRewardGoldInShop> self(this);
  ads->OnGoldReward([] {}, [self] {
    if (self) self->Pay();
  });
}

void PopupRewardGoldInShop::Pay() {
  if (auto* r = GameFirebase::instance.Get()) r->ReportWatchAdPlusGoldInShop(Shop::plusGold);
  sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + Shop::plusGold);
  if (auto* coin = Coin::instance.Get()) coin->IncrGoldAnimation();
  // The popup may have been hidden by the time the reward arrives; the gold is already stored
  // then, and only the flying coins and the delayed closing are skipped.
  if (gameObject()->activeInHierarchy()) StartCoroutine(CoinsThenClose());
}

sph::Routine PopupRewardGoldInShop::CoinsThenClose() {
  co_await sph::WaitSeconds(COINS_DELAY);
  if (auto* helper = CoinHelper::instance.Get()) helper->ClickBtn(transform()->Position());
  co_await sph::WaitSeconds(CLOSE_DELAY);
  UIUtil::Hide(gameObject());
}

void PopupRewardGoldInShop::ClosedBtn() { UIUtil::Hide(gameObject()); }
