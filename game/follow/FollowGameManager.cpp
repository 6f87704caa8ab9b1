/*
 * Turns taps and ad results arriving on the event bus into page switches, level rebuilds, saved
 * progress and scene loads. A typical flow takes two or more handlers: a "Clicked" one gives
 * feedback and starts an ad or animation, whose end publishes a further event, and a "Callback"
 * one carries out the result. The message of the first event is passed along where the later step
 * needs its coin data. UI, player, ads and reports are looked up through their instances at each
 * use and may be absent, so each step checks for null. Listeners are registered in Awake because
 * Start already publishes events that they must answer.
 */
#include "follow/FollowGameManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/FollowGameAd.h"
#include "analytics/GameFirebase.h"
#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Toast.h"
#include "runner/HapticManager.h"
#include "runner/SoundManager.h"
#include "screens/FailPicture.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

using AD = Constants::AD;
using EVENT = Constants::EVENT;

// A settings store without a saved level counts as level 1. The value is read again on each call,
// so a report made before LEVEL is written still carries the level just played.
int Level() { return sph::Prefs::GetInt(PrefKeys::LEVEL, 1); }

// These four lookups return null when the component is not there. Callbacks that run later call
// them again instead of capturing a pointer, since the object may have gone by then.
GameFirebase* Reports() { return GameFirebase::instance.Get(); }
FollowUI* Ui() { return FollowUI::instance.Get(); }
FollowPlayer* Player() { return FollowPlayer::instance.Get(); }
FollowGameAd* Ads() { return FollowGameAd::instance.Get(); }

void TapSound() {
  if (SoundManager* s = SoundManager::Instance.Get()) s->PlayTap();
}

// The ball index is clamped to the table before use, so -1 reads the first entry and an index past
// LAST_BALL reads the last. Without a player the value is 0.
int BallValue() {
  const FollowPlayer* p = Player();
  return p ? FollowPlayer::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, FollowPlayer::LAST_BALL))] : 0;
}

// An amount in the message wins, even when it is 0; the player's current score is used only if the
// message is null or lacks the key.
int CoinValue(const EventMessagePtr& m) {
  if (m && m->Contains(Constants::COMMON::FINISH_GOLD)) return m->GetInt(Constants::COMMON::FINISH_GOLD);
  const FollowPlayer* p = Player();
  return p ? p->Score() : 0;
}

// Many events go out without a message, which is why the handlers must accept null.
void Publish(AD event, const EventMessagePtr& m = nullptr) { EventManager::Emit(event, m); }

// The second-family and store flows: the loading page polls the slot about
// once a second; a loaded ad is shown (the page hidden first) and its outcome
// published; the page giving up publishes the time-out.
using SlotLoaded = bool (FollowGameAd::*)();
using SlotShow = void (FollowGameAd::*)(FollowGameAd::RewardCallback);
// Serves several reward slots through member pointers: one tests whether the slot has an ad, the
// other shows it. Without a UI it returns at once and none of the three outcome events is
// published.
void WaitForRewardAd(SlotLoaded loaded, SlotShow show, AD earned, AD notEarned, AD timedOut, float seconds) {
  FollowUI* ui = Ui();
  if (!ui) return;
  // The lambdas capture by value because they run after this function has returned, when its
  // parameters no longer exist.
  ui->ShowLoading(
      [=] {
        FollowGameAd* ads = Ads();
        // Returning here only ends this poll; the loading page asks again until the ad is ready or
        // the given seconds run out.
        if (!ads || !(ads->*loaded)()) return;
        if (FollowUI* u = Ui()) u->HideLoading();
        (ads->*show)([=](bool ok) { Publish(ok ? earned : notEarned); });
      },
      [=] { Publish(timedOut); }, seconds);
}

void SetSpeeds(float speed, float spin) {
  if (FollowPlayer* p = Player()) {
    p->SetRunningSpeed(speed);
    p->rotationSpeed = spin;
  }
}

}  // namespace

void FollowGameManager::Awake() {
  instance = this;
  RegisterListeners();
}

void FollowGameManager::RegisterListeners() {
  using Handler = void (FollowGameManager::*)(const EventMessagePtr&);
  // The event name selects the listener, the method's own name serves as its key, and the handler
  // is the method to call.
  struct Entry {
    std::string_view event;
    const char* key;
    Handler handler;
  };
#define SPH_FOLLOW_ON(event, method) Entry{ToString(event), #method, &FollowGameManager::method}
  const Entry table[] = {
      SPH_FOLLOW_ON(EVENT::CLICKED_RETRY_IN_FAIL, ClickedRetryInFailEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_RETRY_IN_FAIL_CLOSED, CallbackRetryInFailEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_COMPLETED_OPEN, CallbackCompletedInFinishEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_COMPLETED_CLOSED, CallbackCompletedClosedInFinishEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_REWARD_GOLD_IN_FINISH, ClickedX3GoldInFinishEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_SUCCESS_CLOSED, ClickedX3GoldSuccessInFinishEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_ERROR_CLOSED, ClickedX3GoldErrorInFinishEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_LOADING_TIMEOUT, CallbackX3GoldLoadingTimeoutInFinishEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_PLAY_IN_MAIN, ClickedPlayInMainEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_SKIP_IN_FAIL, ClickedSkipInFailEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_NEXT_LEVEL_IN_FINISH, ClickedNextLevelInFinish),
      SPH_FOLLOW_ON(EVENT::CLICKED_RETRY_IN_FINISH, ClickedRetryInFinish),
      SPH_FOLLOW_ON(EVENT::CLICKED_SETTING_IN_HEAD, ClickedSettingInHead),
      SPH_FOLLOW_ON(EVENT::CLICKED_HAPTIC_IN_SETTING, ClickedHapticInHead),
      SPH_FOLLOW_ON(EVENT::CLICKED_SOUND_IN_SETTING, ClickedSoundInHead),
      SPH_FOLLOW_ON(EVENT::CLICKED_INFO_IN_SETTING, ClickedInfoInHead),
      SPH_FOLLOW_ON(EVENT::CLICKED_SHOP_IN_MAIN, ClickedShopInMainEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_CLOSE_IN_SHOP, ClickedCloseInShopEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_UNLOCK_IN_SHOP, ClickedUnlockInShopEvent),
      SPH_FOLLOW_ON(EVENT::CLICKED_REWARD_AD_IN_SHOP, ClickedRewardInShopEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_REWARD_GOLD_IN_SHOP_LOADING_TIMEOUT, CallbackLoadingTimeoutInShopEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_REWARD_GOLD_IN_SHOP_SUCCESS_CLOSED, CallbackRewardGoldSuccessInShopEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_REWARD_GOLD_IN_SHOP_ERROR_CLOSED, CallbackRewardGoldErrorInShopEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_SHOP_LOADING_TIMEOUT, CallbackSkipTimeoutInFailEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_SHOP_SUCCESS_CLOSED, CallbackSkipSuccessInFailEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_SHOP_ERROR_CLOSED, CallbackSkipErrorInFailEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_GUIDE_CLOSED, CallbackGuideClosed),
      SPH_FOLLOW_ON(AD::CALLBACK_START_LOADING_CLOSED, CallbackStartLoadingClosed),
      SPH_FOLLOW_ON(AD::CLICKED_RETRY_IN_FAIL_DIALOG, ClickedRetryInFailDialogEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_RETRY_IN_FAIL_DIALOG_CLOSED, CallbackRetryInFailDialogClosedEvent),
      SPH_FOLLOW_ON(AD::CLICKED_SKIP_IN_FAIL_DIALOG, ClickedSkipInFailDialogEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_FAIL_DIALOG_SUCCESS_CLOSED, CallbackSkipInFailDialogSuccessEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_FAIL_DIALOG_ERROR_CLOSED, CallbackSkipInFailDialogErrorEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_SKIP_IN_FAIL_DIALOG_TIMEOUT_CLOSED, CallbackSkipInFailDialogTimeoutEvent),
      SPH_FOLLOW_ON(AD::CLICKED_SKIP_IN_FAIL_SUCCESS_DIALOG, ClickedSkipInFailDialogSuccessEvent),
      SPH_FOLLOW_ON(AD::CLICKED_RETRY_IN_FINISH_OLD, ClickedRetryInFinishOldEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_RETRY_IN_FINISH_OLD, CallbackRetryInFinshOldEvent),
      SPH_FOLLOW_ON(AD::CLICKED_NEXT_IN_FINISH_OLD, ClickedNextInFinishOldEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_NEXT_IN_FINISH_OLD, CallbackNextInFinshOldEvent),
      SPH_FOLLOW_ON(AD::CLICKED_REWARD_IN_FINISH_OLD, ClickedRewardInFinshOldEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_SUCCESS_CLOSED_OLD, CallbackRewardSuccessInFinshOldEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_ERROR_CLOSED_OLD, CallbackRewardErrorInFinshOldEvent),
      SPH_FOLLOW_ON(AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD, CallbackRewardTimeoutInFinshOldEvent),
  };
#undef SPH_FOLLOW_ON
  // Stops the build when an entry is added or removed without changing LISTENER_COUNT to match.
  static_assert(std::size(table) == LISTENER_COUNT);
  // Listeners hold this reference rather than a bare pointer, so an event that arrives after the
  // manager is destroyed is ignored.
  sph::Ref<FollowGameManager> self(this);
  for (const Entry& e : table) {
    // The handler is copied out of the table because the table is local and is gone by the time
    // the listener runs.
    const Handler h = e.handler;
    EventManager::On(e.event, EventListener(this, e.key, [self, h](const EventMessagePtr& m) {
                       if (FollowGameManager* gm = self.Get()) (gm->*h)(m);
                     }));
  }
}

// ---------------------------------------------------------------- start

void FollowGameManager::Start() {
  // Three starts are possible: guide not yet done, start without a loading page, and start with
  // one. The first two reach the home page through the bus; the last sets the pages up directly,
  // without the banner load and the home report that CallbackGuideClosed brings.
  if (sph::Prefs::GetInt(PrefKeys::GUIDE, 0) == 0) {
    // A new player first meets the guide, over the course of level 1; its
    // start button ends in "CALLBACK_GUIDE_CLOSED", which opens the home page.
    if (Level() > 1) {
      LoadRunner();
      return;
    }
    // The course is built before the guide is shown so that it is already there behind the page.
    RestartGame();
    if (FollowUI* ui = Ui(); ui && ui->pageGuide) {
      ui->ShowPageGuide();
      return;
    }
    auto m = MakeEventMessage();
    m->SetInt("result", 1);
    // With no guide page in the scene, the event that the guide would end with is published here,
    // so the start still reaches ShowHome.
    Publish(AD::CALLBACK_GUIDE_CLOSED, m);
    return;
  }
  if (!isStartLoading) {
    auto m = MakeEventMessage();
    m->SetInt("result", 1);
    // Handled by CallbackStartLoadingClosed, which loads the runner above level 1 and otherwise
    // goes on through CallbackGuideClosed to the home page.
    Publish(AD::CALLBACK_START_LOADING_CLOSED, m);
    return;
  }
  if (Level() < 2) {
    if (FollowUI* ui = Ui()) {
      ui->SwitchPageMain();
      ui->SwitchPanelHead();
    }
    RestartGame();
  } else {
    LoadRunner();
  }
}

void FollowGameManager::LoadRunner() { sph::LoadScene(RUNNER_SCENE); }

// Brings the course back to its waiting state: fresh map, player reset and standing still, no
// tweens running, cameras at the start. It touches no pages and no saved values; callers switch
// pages themselves and mostly call ResetCameraToMain afterwards.
void FollowGameManager::RestartGame() {
  // The old map is destroyed immediately, before the new one is made, so that two courses never
  // stand in the scene together.
  if (sph::GameObject* old = currentMap.Get()) sph::DestroyImmediate(old);
  currentMap = sph::Ref<sph::GameObject>();
  if (maps.empty()) {
    sph::Log::Error("FollowGameManager: the scene has no level maps");
  } else {
    // Levels count from 1 and maps from 0: level 1 takes index 0, and a stored 0 or negative level
    // is raised to 1 first. With three maps, level 5 gives index 4, which is out of range and
    // falls back to index 2.
    size_t index = static_cast<size_t>(std::max(Level(), 1) - 1);
    if (index >= maps.size()) {
      sph::Log::Error("FollowGameManager: no map for level " + std::to_string(Level()) + "; playing the last one");
      index = maps.size() - 1;
    }
    currentMap = sph::Instantiate(maps[index]);
  }
  // Both speeds are zeroed, so the ball waits at the start until ClickedPlayInMainEvent sets them
  // again.
  if (FollowPlayer* p = Player()) {
    p->flag = false;
    p->SetRunningSpeed(0.0f);
    p->rotationSpeed = 0.0f;
    p->ResetPlayer();
  }
  // Comes after the map and player are rebuilt, so it also ends tweens started during the rebuild.
  // A tween meant to survive a restart has to be started after RestartGame.
  sph::Tweens::KillAll();
  // A course built afresh is a new shot: the camera cuts to it and the
  // cameras that track the ball jump to its start, instead of gliding back
  // from the finish or the water where the last run ended.
  for (const auto& cam : vCam)
    if (cam) cam->Snap();
  sph::CameraBrain::Of(sph::Engine::Current()).Cut();
}

// Switches every camera off before turning on the home camera, so the result is the same whichever
// one was active. Empty slots are skipped.
void FollowGameManager::ResetCameraToMain() {
  for (const auto& cam : vCam)
    if (cam) cam->gameObject()->SetActive(false);
  if (vCam[0]) vCam[0]->gameObject()->SetActive(true);
  if (vCam[1]) vCam[1]->gameObject()->SetActive(false);
}

// The counterpart of ResetCameraToMain: hands the view from camera 0 to camera 1. It stays that
// way until ResetCameraToMain is called.
void FollowGameManager::CameraToBalls() {
  if (vCam[0]) vCam[0]->gameObject()->SetActive(false);
  if (vCam[1]) vCam[1]->gameObject()->SetActive(true);
}

// Derives the pictured cause from the reason text. Only the water text and "kill" are recognised;
// any other reason, such as "score", is shown as VALUE_LOST.
void FollowGameManager::GameFail(std::string_view reason) {
  FailCause cause = FailCause::VALUE_LOST;
  if (reason == Constants::COMMON::WATER) cause = FailCause::WATER;
  else if (reason == "kill") cause = FailCause::RED_WALL;
  GameFail(reason, cause);
}

// The dialog is brought up before the picture is put on it. Saved level and gold stay as they are,
// so a retry plays the same level.
void FollowGameManager::GameFail(std::string_view reason, FailCause cause) {
  if (FollowUI* ui = Ui()) {
    ui->SwitchPagePlaying();
    ui->ShowFailOld();
    FailPicture::Show(ui->pageFailOld.Get(), cause);
  }
  if (FollowPlayer* p = Player()) p->e_PLAYER_BALL_STATUS = Constants::PLAYER_BALL_STATUS::FAIL;
  if (GameFirebase* r = Reports()) r->ReportPageGameFailOpen(Level(), reason);
}

// Shows and reports the result but saves nothing itself; gold and level are written later by the
// handlers of the finish page's buttons.
void FollowGameManager::GameFinish() {
  if (FollowUI* ui = Ui()) {
    ui->SwitchPanelHead();
    ui->SwitchPagePlaying();
    ui->ShowFinishOld();
  }
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishOpen(Level(), BallValue());
}

// ---------------------------------------------------------------- home

void FollowGameManager::ShowHome() {
  if (GameFirebase* r = Reports()) r->ReportPageHomeOpen(Level());
  if (FollowUI* ui = Ui()) {
    ui->SwitchPageMain();
    ui->SwitchPanelHead();
    ui->SwitchPageCoin();
  }
  RestartGame();
  ResetCameraToMain();
}

// Also the last step of CallbackStartLoadingClosed. The banner is requested before the level
// check, so a player sent on to the runner from the guide gets it requested too.
void FollowGameManager::CallbackGuideClosed(const EventMessagePtr& m) {
  if (FollowGameAd* ads = Ads()) ads->BannerLoad();
  if (m) (void)m->GetInt("result");
  // The follow scene plays level 1 only: a player who has gone on to the
  // runner (before the guide flag was ever written) goes back there.
  if (Level() > 1) {
    LoadRunner();
    return;
  }
  ShowHome();
}

void FollowGameManager::CallbackStartLoadingClosed(const EventMessagePtr& m) {
  if (Level() > 1) {
    LoadRunner();
    return;
  }
  CallbackGuideClosed(m);
}

// Starts the run that RestartGame left waiting: the speeds are set and the ball's status becomes
// ROAD.
void FollowGameManager::ClickedPlayInMainEvent(const EventMessagePtr&) {
  SetSpeeds(PLAY_SPEED, PLAY_SPIN);
  if (FollowPlayer* p = Player()) p->e_PLAYER_BALL_STATUS = Constants::PLAYER_BALL_STATUS::ROAD;
  if (FollowUI* ui = Ui()) {
    ui->SwitchPageMain();
    ui->SwitchPagePlaying();
  }
  TapSound();
  if (GameFirebase* r = Reports()) r->ReportPageHomePlayTapAction(Level());
}

// ---------------------------------------------------------------- fail dialog

void FollowGameManager::ClickedSkipInFailDialogEvent(const EventMessagePtr&) {
  // The ad leads to one of three events: success, error or time-out. Nothing is skipped yet; the
  // level changes only after the success page is confirmed in ClickedSkipInFailDialogSuccessEvent.
  if (GameFirebase* r = Reports()) r->ReportPageGameFailClickSkipAction(Level());
  FollowUI* ui = Ui();
  if (!ui) return;
  ui->ShowLoadingOld(
      [] {
        FollowGameAd* ads = Ads();
        // Not loaded yet: leave the loading page up and try at the next poll.
        if (!ads || !ads->IsRewardAdDeathLoaded()) return;
        ads->ShowRewardAdDeath([](bool earned) {
          Publish(earned ? AD::CALLBACK_SKIP_IN_FAIL_DIALOG_SUCCESS_CLOSED : AD::CALLBACK_SKIP_IN_FAIL_DIALOG_ERROR_CLOSED);
        });
        if (FollowUI* u = Ui()) {
          u->HideLoadingOld();
          u->SwitchFullLoading();
        }
      },
      [] { Publish(AD::CALLBACK_SKIP_IN_FAIL_DIALOG_TIMEOUT_CLOSED); }, OLD_LOADING_SECONDS);
}

void FollowGameManager::CallbackSkipInFailDialogSuccessEvent(const EventMessagePtr&) {
  if (GameFirebase* r = Reports()) r->ReportPageGameFailSuccessOpen(Level());
  if (FollowUI* ui = Ui()) ui->ShowFailSuccessOld();
}

void FollowGameManager::ClickedSkipInFailDialogSuccessEvent(const EventMessagePtr&) {
  // Reported before LEVEL is written, so the report names the level that was skipped and not the
  // next one.
  if (GameFirebase* r = Reports()) r->ReportPageGameFailSuccessAction(Level());
  sph::Prefs::SetInt(PrefKeys::LEVEL, 2);
  LoadRunner();
}

void FollowGameManager::CallbackSkipInFailDialogErrorEvent(const EventMessagePtr&) {
  FollowUI* ui = Ui();
  if (!ui) return;
  // The cover put up while the ad played would otherwise stay over the
  // dialog and the home page for good.
  if (ui->fullLoading && ui->fullLoading->activeSelf()) ui->SwitchFullLoading();
  ui->ShowFailErrorOld();
}

void FollowGameManager::CallbackSkipInFailDialogTimeoutEvent(const EventMessagePtr& m) {
  CallbackSkipInFailDialogErrorEvent(m);
}

void FollowGameManager::ClickedRetryInFailDialogEvent(const EventMessagePtr&) {
  TapSound();
  if (GameFirebase* r = Reports()) r->ReportPageGameFailClickRetryAction(Level());
  Publish(AD::CALLBACK_RETRY_IN_FAIL_DIALOG_CLOSED);
}

// Returns to the home page with a rebuilt course. LEVEL and GOLD are left alone.
void FollowGameManager::CallbackRetryInFailDialogClosedEvent(const EventMessagePtr&) {
  UIUtil::LogInfoDev("FollowGameManager: retry from the fail dialog, level {0}", {std::to_string(Level())});
  if (GameFirebase* r = Reports()) r->ReportPageHomeOpen(Level());
  if (FollowUI* ui = Ui()) ui->SwitchPageMain();
  RestartGame();
  ResetCameraToMain();
}

// ---------------------------------------------------------------- finish page

void FollowGameManager::ClickedNextInFinishOldEvent(const EventMessagePtr& m) {
  TapSound();
  FollowUI* ui = Ui();
  if (!ui) return;
  // The buttons go before the coin animation starts, so a second tap cannot start a second payout
  // while it runs.
  ui->HideFinishBtnGroup();
  const int coins = CoinValue(m);
  // Payment waits for both the animation and the interstitial. If no interstitial is loaded, the
  // same event is published directly, so the player is never held up by a missing ad.
  ui->ShowCoinAnim(coins, [m, coins] {
    if (GameFirebase* r = Reports()) r->ReportPageGameFinishClickNextAction(Level(), coins);
    FollowGameAd* ads = Ads();
    if (ads && ads->IsInterstitialAdLoaded()) {
      ads->ShowInterstitialAd([m] { Publish(AD::CALLBACK_NEXT_IN_FINISH_OLD, m); });
    } else {
      Publish(AD::CALLBACK_NEXT_IN_FINISH_OLD, m);
    }
  });
}

void FollowGameManager::CallbackNextInFinshOldEvent(const EventMessagePtr& m) {
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishRewardSuccessAction(Level(), CoinValue(m));
  // The reward box publishes this event without a message: nothing is paid.
  if (!m) return;
  // The multiple applies only if it is in the message and no REWARD_TIMEOUT mark is. With
  // FINISH_GOLD 64 and REWARD_MULTIPLE 3, 192 is paid; with the mark also set, 64.
  int gold = m->GetInt(Constants::COMMON::FINISH_GOLD);
  if (m->Contains(Constants::COMMON::REWARD_MULTIPLE) && !m->Contains(Constants::COMMON::REWARD_TIMEOUT))
    gold *= m->GetInt(Constants::COMMON::REWARD_MULTIPLE);
  sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + gold);
  // A fixed 2 rather than one more than the stored level, since this scene plays level 1 only and
  // everything after it belongs to the runner.
  sph::Prefs::SetInt(PrefKeys::LEVEL, 2);
  LoadRunner();
}

// The message travels through the loading page and the ad into each outcome event, because the
// payout is worked out from it at the very end.
void FollowGameManager::ClickedRewardInFinshOldEvent(const EventMessagePtr& m) {
  TapSound();
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishClickRewardAction(Level(), BallValue());
  FollowUI* ui = Ui();
  if (!ui) return;
  ui->HideFinishBtnGroup();
  ui->ShowLoadingOld(
      [m] {
        FollowGameAd* ads = Ads();
        if (!ads || !ads->IsRewardAdLevelLoaded()) return;
        ads->ShowRewardAdLevel([m](bool earned) {
          Publish(earned ? AD::CALLBACK_X3GOLD_SUCCESS_CLOSED_OLD : AD::CALLBACK_X3GOLD_ERROR_CLOSED_OLD, m);
        });
        if (FollowUI* u = Ui()) u->HideLoadingOld();
      },
      [m] { Publish(AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD, m); }, OLD_LOADING_SECONDS);
}

void FollowGameManager::CallbackRewardSuccessInFinshOldEvent(const EventMessagePtr& m) {
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishRewardSuccessOpen(Level(), BallValue());
  // The coin animation ends later, so its callback checks that the manager still exists before it
  // pays. The factor 3 sets only the amount animated; the sum paid comes from the message in
  // CallbackNextInFinshOldEvent.
  sph::Ref<FollowGameManager> self(this);
  if (FollowUI* ui = Ui())
    ui->ShowCoinAnim(3 * CoinValue(m), [self, m] {
      if (self) self->CallbackNextInFinshOldEvent(m);
    });
}

void FollowGameManager::CallbackRewardErrorInFinshOldEvent(const EventMessagePtr& m) {
  FollowUI* ui = Ui();
  if (!ui) return;
  sph::Ref<FollowGameManager> self(this);
  // The first callback starts the ad flow again with the same message. The second settles for the
  // plain amount: it animates the coins once and marks the message with REWARD_TIMEOUT, which
  // keeps the multiple from being applied.
  ui->ShowErrorDialog(
      [self, m] {
        if (self) self->ClickedRewardInFinshOldEvent(m);
      },
      [self, m] {
        FollowUI* u = Ui();
        if (!u) return;
        u->ShowCoinAnim(CoinValue(m), [self, m] {
          EventMessagePtr message = m ? m : MakeEventMessage();
          message->SetBool(Constants::COMMON::REWARD_TIMEOUT, true);
          if (self) self->CallbackNextInFinshOldEvent(message);
        });
      });
}

// Pays nothing and brings back the buttons that ClickedRewardInFinshOldEvent hid, so the player
// can try again or go on without the reward.
void FollowGameManager::CallbackRewardTimeoutInFinshOldEvent(const EventMessagePtr&) {
  sph::Toast::Show(N_("Loading ads timeout"), sph::ToastPosition::MIDDLE);
  if (FollowUI* ui = Ui()) ui->ShowFinishBtnGroup();
}

void FollowGameManager::ClickedRetryInFinishOldEvent(const EventMessagePtr& m) {
  TapSound();
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishClickRetryAction(Level(), BallValue());
  Publish(AD::CALLBACK_RETRY_IN_FINISH_OLD, m);
}

// Replaying gives up the finish coins: neither GOLD nor LEVEL is written on this path.
void FollowGameManager::CallbackRetryInFinshOldEvent(const EventMessagePtr&) {
  if (GameFirebase* r = Reports()) r->ReportPageHomeOpen(Level());
  if (FollowUI* ui = Ui()) {
    ui->HideFinishOld();
    ui->SwitchPageMain();
  }
  RestartGame();
  ResetCameraToMain();
}

// ---------------------------------------------------------------- ball store

void FollowGameManager::ClickedShopInMainEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) {
    ui->SwitchPanelHead();
    ui->SwitchPanelShop();
  }
}

// Makes the same two switches as opening the store, in reverse order.
void FollowGameManager::ClickedCloseInShopEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) {
    ui->SwitchPanelShop();
    ui->SwitchPanelHead();
  }
}

void FollowGameManager::ClickedUnlockInShopEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->UnlockInShop();
}

void FollowGameManager::ClickedRewardInShopEvent(const EventMessagePtr&) {
  TapSound();
  // The three events end in the handlers below: success and error reach the store as true or
  // false, and the time-out offers another try.
  WaitForRewardAd(&FollowGameAd::IsRewardAdShopLoaded, &FollowGameAd::ShowRewardAdShop,
                  AD::CALLBACK_REWARD_GOLD_IN_SHOP_SUCCESS_CLOSED, AD::CALLBACK_REWARD_GOLD_IN_SHOP_ERROR_CLOSED,
                  AD::CALLBACK_REWARD_GOLD_IN_SHOP_LOADING_TIMEOUT, LOADING_SECONDS);
}

void FollowGameManager::CallbackRewardGoldSuccessInShopEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->RewardAdShop(true);
}

void FollowGameManager::CallbackRewardGoldErrorInShopEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->RewardAdShop(false);
}

void FollowGameManager::CallbackLoadingTimeoutInShopEvent(const EventMessagePtr&) {
  sph::Ref<FollowGameManager> self(this);
  if (FollowUI* ui = Ui())
    ui->ShowLoadingTimeout(
        [self] {
          // A null message is fine here because the handler ignores its argument. The empty second
          // callback means that declining changes nothing.
          if (self) self->ClickedRewardInShopEvent(nullptr);
        },
        [] {});
}

// ---------------------------------------------------------------- head bar

void FollowGameManager::ClickedSoundInHead(const EventMessagePtr& m) {
  SoundManager* s = SoundManager::Instance.Get();
  if (!s) return;
  // A null message counts as off. When turning on, the flag is set before the tap is played, so
  // the tap falls under the new setting.
  if (m && m->GetInt(PrefKeys::IS_AUDIO_OPEN) > 0) {
    s->soundOn = true;
    s->PlayTap();
  } else {
    s->soundOn = false;
  }
}

void FollowGameManager::ClickedHapticInHead(const EventMessagePtr& m) {
  const int vibrate = m ? m->GetInt(PrefKeys::VIBRATE) : 0;
  HapticManager* h = HapticManager::Instance.Get();
  if (!h) return;
  // Init runs whether vibration was turned on or off; the single pulse confirms only turning it
  // on.
  h->Init();
  if (vibrate > 0) h->PlayOnce();
}

void FollowGameManager::ClickedSettingInHead(const EventMessagePtr&) {}

void FollowGameManager::ClickedInfoInHead(const EventMessagePtr&) {}

// ---------------------------------------------------------------- second family of result pages

void FollowGameManager::ClickedRetryInFailEvent(const EventMessagePtr&) {
  TapSound();
  Publish(AD::CALLBACK_RETRY_IN_FAIL_CLOSED);
}

void FollowGameManager::CallbackRetryInFailEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) {
    ui->ShowFailOld();
    ui->SwitchPageMain();
  }
  RestartGame();
  ResetCameraToMain();
}

void FollowGameManager::ClickedSkipInFailEvent(const EventMessagePtr&) {
  TapSound();
  // This skip uses the store's reward slot.
  WaitForRewardAd(&FollowGameAd::IsRewardAdShopLoaded, &FollowGameAd::ShowRewardAdShop,
                  AD::CALLBACK_SKIP_IN_SHOP_SUCCESS_CLOSED, AD::CALLBACK_SKIP_IN_SHOP_ERROR_CLOSED,
                  AD::CALLBACK_SKIP_IN_SHOP_LOADING_TIMEOUT, LOADING_SECONDS);
}

// Skipping by this page ends like the fail dialog's skip, but with no success page in between.
void FollowGameManager::CallbackSkipSuccessInFailEvent(const EventMessagePtr&) {
  sph::Prefs::SetInt(PrefKeys::LEVEL, 2);
  LoadRunner();
}

void FollowGameManager::CallbackSkipErrorInFailEvent(const EventMessagePtr&) {
  sph::Ref<FollowGameManager> self(this);
  if (FollowUI* ui = Ui())
    ui->ShowErrorDialog(
        [self] {
          if (self) self->ClickedSkipInFailEvent(nullptr);
        },
        [] {});
}

void FollowGameManager::CallbackSkipTimeoutInFailEvent(const EventMessagePtr&) {
  // As in the error case above, the first callback repeats the whole skip flow, including its tap
  // sound and a new wait for the ad.
  sph::Ref<FollowGameManager> self(this);
  if (FollowUI* ui = Ui())
    ui->ShowLoadingTimeout(
        [self] {
          if (self) self->ClickedSkipInFailEvent(nullptr);
        },
        [] {});
}

void FollowGameManager::ClickedX3GoldInFinishEvent(const EventMessagePtr& m) {
  TapSound();
  if (GameFirebase* r = Reports()) r->ReportPageGameFinishClickRewardAction(Level(), CoinValue(m));
  // Unlike the older finish page, the message is not passed on: the outcome handlers tell the UI
  // only whether the reward was earned.
  WaitForRewardAd(&FollowGameAd::IsRewardAdLevelLoaded, &FollowGameAd::ShowRewardAdLevel,
                  AD::CALLBACK_X3GOLD_SUCCESS_CLOSED, AD::CALLBACK_X3GOLD_ERROR_CLOSED,
                  AD::CALLBACK_X3GOLD_LOADING_TIMEOUT, LOADING_SECONDS);
}

void FollowGameManager::ClickedX3GoldSuccessInFinishEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->RewardAdDone(true);
}

void FollowGameManager::ClickedX3GoldErrorInFinishEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->RewardAdDone(false);
}

void FollowGameManager::CallbackX3GoldLoadingTimeoutInFinishEvent(const EventMessagePtr&) {
  sph::Ref<FollowGameManager> self(this);
  if (FollowUI* ui = Ui())
    ui->ShowLoadingTimeout(
        [self] {
          // The repeated call has no message, so its report falls back to the player's current
          // score as the coin value.
          if (self) self->ClickedX3GoldInFinishEvent(nullptr);
        },
        [] {});
}

void FollowGameManager::CallbackCompletedInFinishEvent(const EventMessagePtr&) {
  // The page is completed in two steps: the interstitial's callback publishes the closed event,
  // and the handler below then calls CompletedDone.
  if (FollowGameAd* ads = Ads()) ads->ShowInterstitialAd([] { Publish(AD::CALLBACK_COMPLETED_CLOSED); });
}

void FollowGameManager::CallbackCompletedClosedInFinishEvent(const EventMessagePtr&) {
  if (FollowUI* ui = Ui()) ui->CompletedDone();
}

void FollowGameManager::ClickedNextLevelInFinish(const EventMessagePtr& m) {
  TapSound();
  // The amount comes under "coins" here, not FINISH_GOLD, and no multiple is applied. With 100
  // gold stored and 64 coins, 164 is saved; a null message adds 0.
  const int coins = m ? m->GetInt("coins") : 0;
  FollowUI* ui = Ui();
  if (ui) ui->SetHeadCoin(coins);
  sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + coins);
  sph::Prefs::SetInt(PrefKeys::LEVEL, Level() + 1);
  if (ui) ui->ShowFinishOld();
  if (FollowPlayer* p = Player()) {
    p->SetRunningSpeed(0.0f);
    p->ResetPlayer();
  }
  if (ui) {
    ui->SwitchPageMain();
    ui->SwitchPanelHead();
  }
}

void FollowGameManager::ClickedRetryInFinish(const EventMessagePtr& m) {
  FollowUI* ui = Ui();
  if (ui) ui->SwitchPanelHead();
  TapSound();
  // The coins are added after RETRY_COINS_DELAY, while the page change and RestartGame below run
  // at once. The stored gold is read inside the callback, so the sum builds on the balance at that
  // moment and not on an older one.
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [m] {
        const int coins = m ? m->GetInt("coins") : 0;
        if (FollowUI* u = Ui()) u->SetHeadCoin(coins);
        sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + coins);
      },
      RETRY_COINS_DELAY));
  if (ui) {
    ui->ShowFinishOld();
    ui->SwitchPageMain();
  }
  RestartGame();
}
