/*
 * Routes the second mode's ad requests to the shared AdmobManager and turns the client's show
 * events into the caller's success or fail action. Each request first fetches the client through
 * Client and stops there when none exists. Guide and rewarded shows park the chosen action in
 * success or error, whereas the setup, fail and completed interstitials call it straight from the
 * client's handler.
 */
#include "ads/SecondGameAd.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/AdmobManager.h"
#include "platform/Log.h"

void SecondGameAd::Awake() { Instance = this; }

// The what text goes into the error line, so a missing client can be traced to the request that
// needed it.
AdmobManager* SecondGameAd::Client(const char* what) {
  AdmobManager* client = AdmobManager::instance.Get();
  if (!client) sph::Log::Error(std::string("SecondGameAd: no AdmobManager; ") + what + " skipped");
  return client;
}

bool SecondGameAd::InterstitialAdInFailIsReady() {
  AdmobManager* client = Client("InterstitialAdInFailIsReady");
  if (!client) return false;
  if (client->isInterstitialLoaded()) return true;
  client->LoadInterstitial();
  return false;
}

bool SecondGameAd::RewardAdInFailIsReady() {
  AdmobManager* client = Client("RewardAdInFailIsReady");
  if (!client) return false;
  if (client->IsRewardAdLoaded()) return true;
  client->LoadRewardAd();
  return false;
}

void SecondGameAd::InterstitialAdInGuide(Action successCallback, Action failCallback) {
  AdmobManager* client = Client("InterstitialAdInGuide");
  if (!client) return;
  // The handlers can run after this component is gone, so they hold a Ref and test it before
  // writing a field.
  sph::Ref<SecondGameAd> self = this;
  client->ShowInterstitial(
      nullptr,
      [self, failCallback] {
        if (self) self->error = failCallback;
      },
      [self, successCallback] {
        if (self) self->success = successCallback;
      });
}

// The handlers use nothing but their own copies of the actions, so no Ref to this component is
// needed. A successCallback must bear a second run: one on close, one on resume.
void SecondGameAd::ShowInterstitialDirect(Action successCallback, Action failCallback, const char* what) {
  AdmobManager* client = Client(what);
  if (!client) return;
  client->ShowInterstitial(
      nullptr,
      [failCallback] {
        if (failCallback) failCallback();
      },
      [successCallback] {
        if (successCallback) successCallback();
      });
}

void SecondGameAd::InterstitialAdInSetupLoading(Action successCallback, Action failCallback) {
  ShowInterstitialDirect(std::move(successCallback), std::move(failCallback), "InterstitialAdInSetupLoading");
}
void SecondGameAd::InterstitialAdInFail(Action successCallback, Action failCallback) {
  ShowInterstitialDirect(std::move(successCallback), std::move(failCallback), "InterstitialAdInFail");
}
void SecondGameAd::InterstitialAdInCompleted(Action successCallback, Action failCallback) {
  ShowInterstitialDirect(std::move(successCallback), std::move(failCallback), "InterstitialAdInCompleted");
}

void SecondGameAd::ShowRewarded(Action successCallback, Action failCallback, const char* what) {
  AdmobManager* client = Client(what);
  if (!client) return;
  sph::Ref<SecondGameAd> self = this;
  // The handlers run after this call has returned, so they share the flag on the heap. Earned and
  // then dismissed stores successCallback; dismissed with the flag still false stores
  // failCallback.
  auto received = std::make_shared<bool>(false);
  client->ShowRewardedAd(
      nullptr,
      [self, failCallback] {
        if (self) self->error = failCallback;
      },
      [self, received, successCallback, failCallback] {
        if (!self) return;
        if (*received)
          self->success = successCallback;
        else
          self->error = failCallback;
      },
      [received] { *received = true; });
}

void SecondGameAd::RewardAdInX3Gold(Action successCallback, Action failCallback) {
  ShowRewarded(std::move(successCallback), std::move(failCallback), "RewardAdInX3Gold");
}
void SecondGameAd::RewardAdInShop(Action successCallback, Action failCallback) {
  ShowRewarded(std::move(successCallback), std::move(failCallback), "RewardAdInShop");
}
