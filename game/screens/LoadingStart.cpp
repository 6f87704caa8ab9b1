/*
 * Runs a small state machine from Update. LOADING becomes SHOWING when the ad is ready, or SHOWERR
 * when the wait runs out, and OkBtn turns SHOWING into SHOW. The next Update after SHOW or SHOWERR
 * sets QUIT and does the closing work.
 */
#include "screens/LoadingStart.h"

#include "ads/GameAd.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "screens/LoadingDots.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

void LoadingStart::Start() {
  isShowAdResult = LOADINGSTART_ENUM::LOADING;
  waitLoading = 0.0f;
  waitLoadingTimeout = 5.0f;
  UIUtil::Hide(okButton.Get());
  current = 0;
}

void LoadingStart::Update() {
  const float dt = sph::Time::deltaTime();
  if (isShowAdResult == LOADINGSTART_ENUM::SHOW || isShowAdResult == LOADINGSTART_ENUM::SHOWERR) {
    // Moving to QUIT first makes the closing work run once, even if Update is called again.
    isShowAdResult = LOADINGSTART_ENUM::QUIT;
    sph::Prefs::SetInt(PrefKeys::LOADING_START, static_cast<int>(LOADINGSTART_ENUM::QUIT));
    if (GameAd* ads = GameAd::instance.Get()) ads->LoadBanner();
    if (GameManager* gm = GameManager::instance.Get()) gm->isLoadingShowEnd = true;
    UIUtil::Hide(gameObject());
    return;
  }
  if (isShowAdResult == LOADINGSTART_ENUM::LOADING) {
    waitLoading += dt;
    // The timeout is tested before the ad, so an ad that becomes ready in the very frame the wait
    // passes 5 s is not offered. Time is added only in LOADING, so once the button is up the
    // player can take as long as they like.
    if (waitLoading > waitLoadingTimeout) {
      isShowAdResult = LOADINGSTART_ENUM::SHOWERR;
    } else if (GameAd* ads = GameAd::instance.Get(); ads && ads->GuideInterstitialIsReady()) {
      isShowAdResult = LOADINGSTART_ENUM::SHOWING;
      UIUtil::Show(okButton.Get());
    }
  }
  if (LoadingDots::Advance(dt, step, current, limitMax) && loadingTxt) {
    // The label changes only when a dot step completes, so in SHOWING the old text can stay for up
    // to about a second.
    if (isShowAdResult == LOADINGSTART_ENUM::LOADING) loadingTxt->SetMessage(sph::Message(N_("Loading {0}"), {LoadingDots::counterDot(current)}));
    else if (isShowAdResult == LOADINGSTART_ENUM::SHOWING) loadingTxt->text.clear();
  }
}

void LoadingStart::OkBtn() {
  if (isShowAdResult == LOADINGSTART_ENUM::SHOWING) isShowAdResult = LOADINGSTART_ENUM::SHOW;
}
