/*
 * Binds named bus events to the run's controller and shows or hides the pages that go with each
 * state. Start subscribes the listeners; a page's tap then arrives as an event and reaches the
 * controller through its Instance handle, looked up at the moment of the event. The fail dialog
 * goes the same way: its buttons emit events that come back to the listeners here, so the dialog's
 * own callbacks change no state.
 */
#include "second/SecondUIManager.h"

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "screens/UIUtil.h"
#include "second/SecondGameManager.h"

void SecondUIManager::Awake() { Instance = this; }

void SecondUIManager::OnDestroy() {
  // A later manager may have taken the handle over in its own Awake; the check keeps this one from
  // clearing it.
  if (Instance.Get() == this) Instance.Reset();
}

void SecondUIManager::Start() {
  // Registered on every entry into the scene; a listener of a scene left
  // earlier is skipped by the bus, its owner being gone.
  EventManager::On(ON_PLAYING_EVENT, EventListener(this, "OnPlayingEvent", [this](const EventMessagePtr&) {
    ClickedStart();
  }));
  EventManager::On(ON_NEXT_LEVEL_EVENT, EventListener(this, "OnNextLevelEvent", [](const EventMessagePtr&) {
    if (SecondGameManager* gm = SecondGameManager::Instance.Get()) gm->NextLevel();
  }));
  EventManager::On(CLICKED_TRY_AGAIN, EventListener(this, "ClickedTryAgain", [this](const EventMessagePtr&) {
    if (OnTryAgainClicked) OnTryAgainClicked();
  }));
  // Declining the skip amounts to asking for another try, so it is passed on and both events end
  // in OnTryAgainClicked.
  EventManager::On(ON_CLICKED_NO_SKIP, EventListener(this, "OnClickedNoSkipLevelInFail", [](const EventMessagePtr&) {
    EventManager::Emit(CLICKED_TRY_AGAIN);
  }));
  EventManager::On(ON_CLICKED_YES_SKIP, EventListener(this, "OnClickedYesSkipLevelInFail", [](const EventMessagePtr&) {
    // Static, so the start is stored even when no controller is left to move on; it comes before
    // the level change.
    SecondGameManager::StoreRunnerStart();
    if (SecondGameManager* gm = SecondGameManager::Instance.Get()) gm->NextLevel();
  }));
  EventManager::On(ON_REPLAY_EVENT, EventListener(this, "OnReplayEvent", [](const EventMessagePtr&) {
    if (SecondGameManager* gm = SecondGameManager::Instance.Get()) gm->PlayAgain();
  }));
  EventManager::On(ON_LOADING_TIMEOUT, EventListener(this, "OnLoadingTimeout", [](const EventMessagePtr&) {}));
}

void SecondUIManager::ClickedStart() {
  SecondGameManager* gm = SecondGameManager::Instance.Get();
  // A refused start returns before any page is touched.
  if (!gm || !gm->GameStart()) return;
  // Both starts (the home page's and the start panel's) leave the course clear.
  UIUtil::Hide(pageHome.Get());
  OpenPlayingUI();
}

void SecondUIManager::SwitchPanel(sph::GameObject* panel) {
  // Flips the panel's own flag; under a hidden parent a panel switched on still stays out of
  // sight.
  if (panel) panel->SetActive(!panel->activeSelf());
}

void SecondUIManager::OpenFailUI() {
  UIUtil::LogInfoDev("SecondUIManager OpenFailUI");
  UIUtil::ShowDialogPanel(
      panelDialog.Get(), FAIL_TITLE, FAIL_TEXT,
      [] {
        UIUtil::LogInfoDev("SecondUIManager fail dialog: yes");
        EventManager::Emit(ON_CLICKED_YES_SKIP);
      },
      [] {
        UIUtil::LogInfoDev("SecondUIManager fail dialog: no");
        EventManager::Emit(ON_CLICKED_NO_SKIP);
      },
      false);
}

void SecondUIManager::OpenWinUI() { UIUtil::Show(pageLevelUp.Get()); }

void SecondUIManager::OpenHomeUI() { UIUtil::Show(pageHome.Get()); }

void SecondUIManager::OpenPlayingUI() {
  UIUtil::Show(panelCoin.Get());
  UIUtil::Show(panelLevelSlider.Get());
  UIUtil::Hide(panelStart.Get());
}

void SecondUIManager::ClickedNextLevel() {
  if (OnNextLevelClicked) OnNextLevelClicked();
}

void SecondUIManager::OpenLoadingInFail() {
  const float seed = static_cast<float>(sph::Random::Range(0, 4));
  UIUtil::ShowLoadingDialog(
      panelLoading.Get(), "", [](float) {}, LOADING_STEP_SECONDS, [](float) {}, LOADING_TIMEOUT_SECONDS, this, seed);
}
