/*
 * Drives the guide in two phases, switched by isStartTap. Before an accepted start tap, Update
 * turns the pictures on a timer; after it, Update counts loading steps of one second instead.
 * StartHandler shows the ad at once if it is loaded, and otherwise starts the count. LoadingStep
 * then animates the caption and looks for the ad again on each step, until the timeout publishes
 * the close event and hides the page.
 */
#include "follow/PageGuide.h"

#include "ads/FollowGameAd.h"
#include "analytics/GameFirebase.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"
#include "screens/PageView.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

bool GuideAdLoaded() {
  FollowGameAd* ads = FollowGameAd::instance.Get();
  return ads && ads->IsGuideAdLoaded();
}

void ShowGuideAd() {
  if (FollowGameAd* ads = FollowGameAd::instance.Get()) ads->ShowGuideAd("guide");
}

}  // namespace

void PageGuide::Awake() {
  instance = this;
  current = 0;
  GuideAdLoaded();
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportPageGuideOpen();
}

// The page view below this page wakes after it, so it is bound here.
void PageGuide::Start() {
  if (PageView* view = PageView::Instance.Get()) view->container = sph::Ref<sph::Component>(this);
}

void PageGuide::OnEnable() {
  sph::Prefs::SetInt(PrefKeys::GUIDE, 1);
  sph::Ref<PageGuide> self(this);
  UIUtil::AttachListener(startBtn.Get(), [self] {
    if (self) self->StartHandler();
  });
}

void PageGuide::Update() {
  const float dt = sph::Time::deltaTime();
  PageView* view = PageView::Instance.Get();
  if (!isStartTap) {
    // While isTouch is set the slide timer is neither advanced nor reset; it goes on from the same
    // value afterwards.
    if (view && !view->isTouch) {
      autoSliderStep += dt;
      if (autoSliderStep > AUTO_SLIDE_SECONDS) {
        autoSliderStep = 0.0f;
        // On the last page the timer keeps running but nothing moves, so the pictures never wrap
        // round to the first.
        if (view->selectPage < view->totalPage) view->MoveLeft(true);
      }
    }
    return;
  }
  if (isLoadingTimeout == -1) return;
  // Carried over, not reset, so nine steps take nine seconds whatever the frames.
  step += dt;
  if (step < DOT_SECONDS) return;
  step -= DOT_SECONDS;
  LoadingStep();
}

// The count is tested before it is raised. It is 0 at the first step and 7 at the eighth, which is
// not above TIMEOUT_STEPS; at the ninth it is 8, and the close goes out.
void PageGuide::LoadingStep() {
  // With a maximum of 3 the count runs 2, 3, 0, 1 and round again, as it starts from 1.
  startBtnDotCount = startBtnDotCount + 1 > startBtnDotCountMax ? 0 : startBtnDotCount + 1;
  if (sph::Text* t = ButtonText()) t->SetMessage(sph::Message(N_("Loading{0}"), {LoadingDots::counterDot(startBtnDotCount)}));
  if (GuideAdLoaded()) {
    isLoadingTimeout = -1;
    ShowGuideAd();
  } else if (isLoadingTimeout > TIMEOUT_STEPS) {
    isLoadingTimeout = -1;
    auto m = MakeEventMessage();
    m->SetInt("result", 1);
    EventManager::Emit(Constants::AD::CALLBACK_GUIDE_CLOSED, m);
    // The home page is up behind it now. Left shown, the guide would cover it
    // and publish its close again every nine seconds, flipping the home
    // pages each time.
    UIUtil::Hide(gameObject());
    return;
  }
  isLoadingTimeout += 1;
}

void PageGuide::StartHandler() {
  // Once a tap has started the loading count, further taps are ignored. A tap that finds the ad
  // loaded returns before the flag is set, so it does not block later ones.
  if (isStartTap) return;
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportPageGuideClickStartAction();
  if (GuideAdLoaded()) {
    ShowGuideAd();
    return;
  }
  isLoadingTimeout = 0;
  isStartTap = true;
  // Clearing the remainder gives the first loading step a full second after the tap.
  step = 0.0f;
  setButtonText(N_("Loading"));
}

void PageGuide::ShowStartBtn() {
  PageView* view = PageView::Instance.Get();
  // Without a page view the caption falls back to "Next", as it does on any page but the last.
  setButtonText(view && view->selectPage == view->totalPage ? N_("Start") : N_("Next"));
  UIUtil::Show(startBtn.Get());
  if (loadingTxt) loadingTxt->gameObject()->SetActive(false);
  if (dotTxt) dotTxt->gameObject()->SetActive(false);
}

sph::Text* PageGuide::ButtonText() const {
  sph::GameObject* label = UIUtil::ChildAt(startBtn.Get(), {0});
  return label ? label->GetComponent<sph::Text>() : nullptr;
}

void PageGuide::setButtonText(std::string_view txt) {
  if (sph::Text* t = ButtonText()) t->text = std::string(txt);
}

std::string PageGuide::getButtonText() const {
  sph::GameObject* label = UIUtil::ChildAt(startBtn.Get(), {0});
  auto* t = label ? label->GetComponent<sph::Text>() : nullptr;
  // An empty string stands both for an empty caption and for a button without a label.
  return t ? t->text : std::string();
}

void PageGuide::setButtonHide() {
  // Once isTimeoutOrReady is true, a request to hide the button is ignored.
  if (!isTimeoutOrReady) UIUtil::Hide(startBtn.Get());
}

void PageGuide::setButtonShow() { UIUtil::Show(startBtn.Get()); }
