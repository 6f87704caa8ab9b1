#include "ads/FollowGameAd.h"

#include <string>
#include <utility>

#include "ads/AdMob.h"
#include "platform/Log.h"
#include "platform/Network.h"

const FollowGameAd::Slot FollowGameAd::DEATH{&AdMob::isRewardAdDeathLoaded, &AdMob::LoadRewardAdDeath,
                                             &AdMob::ShowRewardedAdDeath, &AdMob::OnRewardAdClosedHandlerDeath};
const FollowGameAd::Slot FollowGameAd::LEVEL{&AdMob::isRewardAdLevelLoaded, &AdMob::LoadRewardAdLevel,
                                             &AdMob::ShowRewardedAdLevel, &AdMob::OnRewardAdClosedHandlerLevel};
const FollowGameAd::Slot FollowGameAd::SHOP{&AdMob::isRewardAdShopLoaded, &AdMob::LoadRewardAdShop,
                                            &AdMob::ShowRewardedAdShop, &AdMob::OnRewardAdClosedHandlerShop};

void FollowGameAd::Awake() { instance = this; }

void FollowGameAd::Start() {
  if (AdMob* client = Client("InitSdk")) client->InitSdk();
}

AdMob* FollowGameAd::Client(const char* what) {
  AdMob* client = AdMob::instance.Get();
  if (!client) sph::Log::Error(std::string("FollowGameAd: no AdMob; ") + what + " skipped");
  return client;
}

void FollowGameAd::BannerLoad() {
  if (AdMob* client = Client("BannerLoad")) client->LoadBanner();
}

bool FollowGameAd::IsLoaded(const Slot& slot, const char* what) {
  if (!sph::Network::IsReachable()) return false;
  AdMob* client = Client(what);
  if (!client) return false;
  if (client->*slot.loaded) return true;
  (client->*slot.load)();  // ignored by the client while a load is in flight
  return false;
}

void FollowGameAd::Show(const Slot& slot, RewardCallback callback, const char* what) {
  if (IsLoaded(slot, what)) {
    AdMob* client = AdMob::instance.Get();
    client->*slot.closedHandler = std::move(callback);
    (client->*slot.show)();
    return;
  }
  // The caller saw the ad loaded, but it cannot be shown now (the network
  // dropped in between, or the slot was emptied): without an answer its flow
  // would wait behind its cover for good.
  sph::Log::Info(std::string("FollowGameAd: ") + what + " cannot start; answered as not earned");
  if (!callback) return;
  if (gameObject()->activeInHierarchy())
    StartCoroutine(AnswerNotEarned(std::move(callback)));
  else
    callback(false);  // switched off, we run no frames to wait on: an answer now beats none
}

sph::Routine FollowGameAd::AnswerNotEarned(RewardCallback callback) {
  co_await sph::NextFrame();
  callback(false);
}

bool FollowGameAd::IsRewardAdDeathLoaded() { return IsLoaded(DEATH, "IsRewardAdDeathLoaded"); }
void FollowGameAd::ShowRewardAdDeath(RewardCallback callback) { Show(DEATH, std::move(callback), "ShowRewardAdDeath"); }
bool FollowGameAd::IsRewardAdLevelLoaded() { return IsLoaded(LEVEL, "IsRewardAdLevelLoaded"); }
void FollowGameAd::ShowRewardAdLevel(RewardCallback callback) { Show(LEVEL, std::move(callback), "ShowRewardAdLevel"); }
bool FollowGameAd::IsRewardAdShopLoaded() { return IsLoaded(SHOP, "IsRewardAdShopLoaded"); }
void FollowGameAd::ShowRewardAdShop(RewardCallback callback) { Show(SHOP, std::move(callback), "ShowRewardAdShop"); }
