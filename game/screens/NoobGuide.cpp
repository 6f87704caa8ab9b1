/*
 * Leads the player through pages with one button and ends with an ad. isTimeoutOrReady links the
 * parts: the timer or a ready ad sets it, none of the methods here clears it, and from then on
 * Update refreshes the button and its label each frame. Step turns the page or, on the last one,
 * shows the ad, whose callbacks pass the result to Outcome.
 */
#include "screens/NoobGuide.h"

#include "ads/GameAd.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "screens/LoadingDots.h"
#include "screens/PageView.h"
#include "screens/UIManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;

namespace {

bool Shown(const sph::Ref<sph::Text>& t) { return t && t->gameObject()->activeSelf(); }

sph::Text* ButtonLabel(sph::GameObject* button) {
  return button ? button->GetComponentInChildren<sph::Text>(true) : nullptr;
}

}  // namespace

void NoobGuide::Awake() {
  Instance = this;
  // Invoke in Start uses this same name. The flag is set as well as the button shown, because
  // setButtonHide could still hide the button while the flag is false.
  RegisterMethod("ShowStartBtnAfterWait", [this] {
    isTimeoutOrReady = true;
    ShowStartBtn();
  });
}

void NoobGuide::OnEnable() {
  sph::Prefs::SetInt(PrefKeys::GUIDE, 1);
  // The controller waits on the guide: its dots step while it does.
  if (GameManager* gm = GameManager::instance.Get(); gm && gm->e_GAMESTATUS == E_GAMESTATUS::NORMAL)
    gm->e_GAMESTATUS = E_GAMESTATUS::GUIDE_ING;
}

void NoobGuide::Start() {
  current = 0;
  if (GameAd* ads = GameAd::instance.Get()) ads->LoadGuideInterstitialAd();
  Invoke("ShowStartBtnAfterWait", BUTTON_DELAY);
  if (PageView* view = PageView::Instance.Get()) view->container = sph::Ref<sph::Component>(this);
}

void NoobGuide::Update() {
  if (GameAd* ads = GameAd::instance.Get(); ads && ads->GuideInterstitialIsReady()) isTimeoutOrReady = true;
  // Once the button is up its label follows the page, however the page was
  // reached (the button, a drag).
  if (isTimeoutOrReady) ShowStartBtn();
  const GameManager* gm = GameManager::instance.Get();
  // Both labels must be active for the dots' clock to run, so it stops once ShowStartBtn has
  // hidden them.
  if (gm && gm->e_GAMESTATUS == E_GAMESTATUS::GUIDE_ING && Shown(loadingTxt) && Shown(dotTxt)) {
    if (LoadingDots::Advance(sph::Time::deltaTime(), step, current, limitMax) && !(startBtn && startBtn->activeSelf()))
      dotTxt->text = LoadingDots::counterDot(current);
  }
}

void NoobGuide::ShowStartBtn() {
  const PageView* view = PageView::Instance.Get();
  // Pages count up to totalPage itself: with 3 pages, selectPage 2 reads "Next" and 3 reads
  // "Start".
  const bool last = view && view->selectPage == view->totalPage;
  setButtonText(last ? N_("Start") : N_("Next"));
  UIUtil::Show(startBtn.Get());
  if (loadingTxt) UIUtil::Hide(loadingTxt->gameObject());
  if (dotTxt) UIUtil::Hide(dotTxt->gameObject());
}

void NoobGuide::Step() {
  PageView* view = PageView::Instance.Get();
  // The same last-page test as in ShowStartBtn, so the label and the action agree. With no page
  // view there is nothing to turn and the press goes on to the ad.
  if (view && view->selectPage != view->totalPage) {
    view->MoveLeft(true);
    return;
  }
  GameAd* ads = GameAd::instance.Get();
  if (!ads) {
    Outcome(static_cast<int>(E_GAMESTATUS::GUIDE_AD_NO_READY));
    return;
  }
  // The ad may report after the guide has been destroyed, so the callbacks hold a Ref and test it
  // instead of capturing this.
  sph::Ref<NoobGuide> self(this);
  ads->ShowGuideInterstitial(
      [self](E_GAMESTATUS status) {
        // Other statuses are ignored here and leave the guide open.
        if (self && (status == E_GAMESTATUS::GUIDE_AD_NO_READY || status == E_GAMESTATUS::GUIDE_AD_SHOWERR))
          self->Outcome(static_cast<int>(status));
      },
      [self] {
        if (self) self->Outcome(static_cast<int>(E_GAMESTATUS::GUIDE_AD_SUCCESS));
      });
}

void NoobGuide::Outcome(int status) {
  // The two steps are independent: with no controller the state is not recorded, but the guide
  // still closes.
  if (GameManager* gm = GameManager::instance.Get()) gm->e_GAMESTATUS = static_cast<E_GAMESTATUS>(status);
  if (UIManager* ui = UIManager::Instance.Get()) ui->HideNoobGuide();
}

void NoobGuide::setButtonText(std::string_view txt) {
  if (sph::Text* label = ButtonLabel(startBtn.Get())) label->text = std::string(txt);
}

std::string_view NoobGuide::getButtonText() const {
  const sph::Text* label = ButtonLabel(startBtn.Get());
  // The view points into the label's own string, so use it before the text changes or the label is
  // destroyed.
  return label ? std::string_view(label->text) : std::string_view();
}

void NoobGuide::setButtonHide() {
  // Once the flag is set a request to hide is ignored; Update would bring the button back on the
  // next frame anyway.
  if (!isTimeoutOrReady) UIUtil::Hide(startBtn.Get());
}

void NoobGuide::setButtonShow() { UIUtil::Show(startBtn.Get()); }
