/*
 * Drives a start screen through the runner controller's state. Start requests the ad and schedules
 * the button, while Update brings the button up sooner if the ad is ready and runs the
 * controller's step each frame. startClick turns the ad's outcome into the state that this step
 * reads. The controller and the ad object may each be absent, so both are looked up and checked at
 * every use.
 */
#include "screens/NewLoading.h"

#include "ads/GameAd.h"
#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "screens/LoadingDots.h"
#include "screens/UIUtil.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;
using E_UI = Constants::E_UI;

void NewLoading::Awake() {
  Instance = this;
  // Invoke in Start finds the method by this name, so the two strings must match.
  RegisterMethod("ShowStartBtn", [this] { ShowStartBtn(); });
}

void NewLoading::OnEnable() {
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->e_UI = E_UI::NewLOADING;
    gm->e_GAMESTATUS = E_GAMESTATUS::AGAIN_ING;
  }
}

void NewLoading::Start() {
  UIUtil::Hide(startBtn.Get());
  current = 0;
  if (GameAd* ads = GameAd::instance.Get()) ads->LoadGuideInterstitialAd();
  Invoke("ShowStartBtn", BUTTON_DELAY);
}

void NewLoading::Update() {
  if (GameAd* ads = GameAd::instance.Get(); ads && ads->GuideInterstitialIsReady()) ShowStartBtn();
  GameManager* gm = GameManager::instance.Get();
  // The order of the tests matters because Advance changes the timer and the count: the dots'
  // clock runs only in AGAIN_ING, but goes on when dotTxt is unset or the button is up.
  if (gm && gm->e_GAMESTATUS == E_GAMESTATUS::AGAIN_ING &&
      LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) && dotTxt &&
      !(startBtn && startBtn->activeSelf()))
    dotTxt->text = LoadingDots::counterDot(current);
  if (gm) gm->NewLoadingAd();
}

void NewLoading::ShowStartBtn() {
  // The timer and the per-frame ad check both end here, so a button already showing makes the
  // later calls do nothing.
  if (!startBtn || startBtn->activeSelf()) return;
  if (loadingTxt) UIUtil::Hide(loadingTxt->gameObject());
  if (dotTxt) UIUtil::Hide(dotTxt->gameObject());
  UIUtil::Show(startBtn.Get());
}

void NewLoading::startClick() {
  // Captures nothing and looks the controller up at each call, so the ad callbacks do not depend
  // on this screen still existing.
  const auto set = [](E_GAMESTATUS s) {
    if (GameManager* gm = GameManager::instance.Get()) gm->e_GAMESTATUS = s;
  };
  GameAd* ads = GameAd::instance.Get();
  if (!ads) {
    set(E_GAMESTATUS::AGAIN_AD_NOT_READY);
    return;
  }
  ads->ShowGuideInterstitial(
      [set](E_GAMESTATUS status) {
        if (status == E_GAMESTATUS::GUIDE_AD_NO_READY) set(E_GAMESTATUS::AGAIN_AD_NOT_READY);
        else if (status == E_GAMESTATUS::GUIDE_AD_SHOWERR) set(E_GAMESTATUS::AGAIN_AD_SHOWERROR);
      },
      [set] {
        const GameManager* gm = GameManager::instance.Get();
        // The screen state is read when this callback runs, not at the tap, so a success that
        // comes after the controller has moved to another screen leaves its state alone.
        if (gm && gm->e_UI == E_UI::NewLOADING) set(E_GAMESTATUS::AGAIN_AD_SUCCESS);
      });
}
