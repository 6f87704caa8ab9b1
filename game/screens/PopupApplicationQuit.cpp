/*
 * Offers gold for watching an ad before the player quits, and shows how that ended. WatchBtn
 * either starts the ad at once or leaves the waiting to Update; OnApplicationPause only raises a
 * flag, which Update turns into an outcome. Each outcome moves on to QUIT, for which Update has no
 * case, so it is handled once.
 */
#include "screens/PopupApplicationQuit.h"

#include "ads/GameAd.h"
#include "core/PrefKeys.h"
#include "economy/Coin.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "screens/UIManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

sph::Text* PopupApplicationQuit::TextAt(sph::GameObject* popup, int index) {
  if (!popup) return nullptr;
  sph::Transform* t = popup->transform();
  for (int depth = 0; depth < 3; ++depth) {
    if (t->ChildCount() < 1) return nullptr;
    t = t->GetChild(0);
  }
  // `index` counts from 0, so index 2 needs at least three children at this level.
  if (t->ChildCount() <= index) return nullptr;
  return t->GetChild(index)->gameObject()->GetComponent<sph::Text>();
}

void PopupApplicationQuit::Awake() { Instance = this; }

void PopupApplicationQuit::Start() {
  notStartEnum = NOTSTARTENUM::NO;
  titleTxt = TextAt(gameObject(), 1);
  contentTxt = TextAt(gameObject(), 2);
  // Requests the ad as soon as the popup starts, so that it may be ready by the time the watch
  // button is pressed.
  if (GameAd* ads = GameAd::instance.Get(); ads && !ads->noStartRewardedAdIsReady()) ads->LoadNoStartRewardedAd();
}

void PopupApplicationQuit::WatchBtn() {
  // Presses while an ad is loading, showing or settled are ignored; only Start sets NO here, so a
  // failed offer is not repeated by another press.
  if (notStartEnum != NOTSTARTENUM::NO) return;
  GameAd* ads = GameAd::instance.Get();
  if (ads && ads->noStartRewardedAdIsReady()) {
    ShowAd();
    return;
  }
  if (ads) ads->LoadNoStartRewardedAd();
  waitLoading = 0.0f;
  notStartEnum = NOTSTARTENUM::LOADING;
}

void PopupApplicationQuit::ShowAd() {
  // Set before the ad is shown, so that a return to the app finds SHOWING and can be settled.
  notStartEnum = NOTSTARTENUM::SHOWING;
  // Both callbacks are empty because the outcome reaches this popup through `notStartEnum`.
  if (GameAd* ads = GameAd::instance.Get()) ads->ShowNoStartRewardedAd([](Constants::E_GAMESTATUS) {}, [] {});
}

void PopupApplicationQuit::OnApplicationPause(bool paused) {
  if (!paused && (notStartEnum == NOTSTARTENUM::SHOWING || notStartEnum == NOTSTARTENUM::RECEIVE))
    settleAfterAd = true;
}

void PopupApplicationQuit::Update() {
  // Settled ahead of the switch, so the outcome is shown in this same frame. Clearing the flag
  // first makes one return to the app settle once.
  if (settleAfterAd) {
    settleAfterAd = false;
    if (notStartEnum == NOTSTARTENUM::RECEIVE) notStartEnum = NOTSTARTENUM::RECEIVE_DONE;
    else if (notStartEnum == NOTSTARTENUM::SHOWING) notStartEnum = NOTSTARTENUM::NOT_RECEIVE_DONE;
  }
  switch (notStartEnum) {
    case NOTSTARTENUM::LOADING: {
      waitLoading += sph::Time::deltaTime();
      UIUtil::LogInfoDev("quit ad loading {0}/{1}", {std::to_string(waitLoading), std::to_string(waitLoadingTimeout)});
      // The time-out is tested before readiness, so an ad that becomes ready on the very frame the
      // wait passes 30 s is not shown.
      if (waitLoading > waitLoadingTimeout) {
        notStartEnum = NOTSTARTENUM::QUIT;
        ShowFailure();
      } else if (GameAd* ads = GameAd::instance.Get(); ads && ads->noStartRewardedAdIsReady()) {
        ShowAd();
      }
      break;
    }
    case NOTSTARTENUM::QUIT_FAIL:
      notStartEnum = NOTSTARTENUM::QUIT;
      ShowFailure();
      break;
    case NOTSTARTENUM::CLOSE:
      // The state leaves CLOSE before the call, so later frames do not ask to quit again.
      notStartEnum = NOTSTARTENUM::QUIT;
      GameManager::Quit();
      break;
    case NOTSTARTENUM::NOT_RECEIVE_DONE:
      ShowFailure();
      notStartEnum = NOTSTARTENUM::QUIT;
      break;
    case NOTSTARTENUM::RECEIVE_DONE:
      ShowSuccess();
      notStartEnum = NOTSTARTENUM::QUIT;
      break;
    default:
      break;
  }
}

void PopupApplicationQuit::ShowFailure() {
  if (contentTxt) contentTxt->text = N_("Tap no to replay");
  if (titleTxt) titleTxt->text = N_("Loading ad fail");
}

void PopupApplicationQuit::ShowSuccess() {
  UIManager* ui = UIManager::Instance.Get();
  sph::GameObject* success = ui ? ui->PopupApplicationQuitPanelSuccess.Get() : nullptr;
  UIUtil::Show(success);
  UIUtil::Hide(gameObject());
  // Clamping at 0 keeps a negative reward from turning into a huge unsigned plural count.
  if (sph::Text* label = TextAt(success, 1)) label->SetMessage(sph::Message::Plural("You got {0} coin", "You got {0} coins", static_cast<uint64_t>(std::max(rewardGold, 0)),
                                                          {std::to_string(rewardGold)}));
  // Adds to the stored total, with 0 for a missing one: 250 becomes 1250. This does not depend on
  // a Coin being present, which only animates.
  sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + rewardGold);
  if (Coin* coin = Coin::instance.Get()) coin->IncrGoldAnimation();
}

void PopupApplicationQuit::CloseBtn() {
  GameManager::Quit();
  UIUtil::Hide(gameObject());
  if (auto cb = closedCallback) cb();
}
