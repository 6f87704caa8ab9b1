/*
 * Holds the player on a loading text until the start button may appear. Two paths lead to
 * ShowStartBtn, the delay begun in Awake and the ad check in Update, and whichever comes first
 * wins. The tap then goes to the ad if one is loaded, or straight to the closed event.
 */
#include "follow/PageStartLoading.h"

#include "ads/FollowGameAd.h"
#include "analytics/GameFirebase.h"
#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"
#include "screens/UIUtil.h"

namespace {

bool StartAdLoaded() {
  FollowGameAd* ads = FollowGameAd::instance.Get();
  return ads && ads->IsGuideAdLoaded();
}

int Level() { return sph::Prefs::GetInt(PrefKeys::LEVEL, 1); }

}  // namespace

void PageStartLoading::Awake() {
  instance = this;
  // ShowStartBtn takes an active button to mean its work is done, so the button has to start
  // hidden.
  UIUtil::Hide(startBtn.Get());
  current = 0;
  StartAdLoaded();
  sph::Ref<PageStartLoading> self(this);
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [self] {
        if (self) self->ShowStartBtn();
      },
      START_BUTTON_DELAY));
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportPageLoadingStartOpen(Level());
}

void PageStartLoading::OnEnable() {
  sph::Ref<PageStartLoading> self(this);
  UIUtil::AttachListener(startBtn.Get(), [self] {
    if (self) self->startClick();
  });
}

void PageStartLoading::Update() {
  if (StartAdLoaded()) ShowStartBtn();
  // Advance stands first in the condition, so the dot count moves on even when the label is
  // missing or the button is already up.
  if (LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) && dotTxt && startBtn &&
      !startBtn->activeSelf())
    dotTxt->text = LoadingDots::counterDot(current);
}

void PageStartLoading::ShowStartBtn() {
  // Update may call this every frame while an ad is loaded; the check turns each call after the
  // first into a no-op.
  if (!startBtn || startBtn->activeSelf()) return;
  if (loadingTxt) loadingTxt->gameObject()->SetActive(false);
  if (dotTxt) dotTxt->gameObject()->SetActive(false);
  startBtn->SetActive(true);
}

void PageStartLoading::startClick() {
  if (isStartTap) return;
  // Set before either branch and not cleared in this class, so a second tap can neither show the
  // ad nor publish twice.
  isStartTap = true;
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportPageLoadingStartClickStartAction(Level());
  if (FollowGameAd* ads = FollowGameAd::instance.Get(); ads && ads->IsGuideAdLoaded()) {
    ads->ShowGuideAd("start_loading");
    return;
  }
  auto m = MakeEventMessage();
  m->SetInt("result", 1);
  EventManager::Emit(Constants::AD::CALLBACK_START_LOADING_CLOSED, m);
}
