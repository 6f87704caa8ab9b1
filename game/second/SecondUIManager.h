#pragma once
// The second scene's screen manager and its only subscriber on the event
// bus: it turns the pages' taps into controller calls, opens the fail dialog
// and the level-up page, and holds the try-again action the controller gives
// it. The pages and panels are scene data. "OnReplayEvent" (the level-up
// page's replay) plays the level again; "OnClickedX3GoldEvent" has no
// listener, this mode showing no ads (the scene hides that button).
#include <functional>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class SecondUIManager : public sph::Component {
 public:
  static inline sph::Ref<SecondUIManager> Instance;

  // Bus events of the second scene's pages.
  static constexpr std::string_view ON_PLAYING_EVENT = "OnPlayingEvent";
  static constexpr std::string_view ON_NEXT_LEVEL_EVENT = "OnNextLevelEvent";
  static constexpr std::string_view CLICKED_TRY_AGAIN = "ClickedTryAgain";
  static constexpr std::string_view ON_CLICKED_NO_SKIP = "OnClickedNoSkipLevelInFail";
  static constexpr std::string_view ON_CLICKED_YES_SKIP = "OnClickedYesSkipLevelInFail";
  static constexpr std::string_view ON_LOADING_TIMEOUT = "OnLoadingTimeout";
  static constexpr std::string_view ON_CLICKED_X3_GOLD = "OnClickedX3GoldEvent";
  static constexpr std::string_view ON_REPLAY_EVENT = "OnReplayEvent";
  static constexpr std::string_view FAIL_TITLE = "Fail";
  static constexpr std::string_view FAIL_TEXT = "Tap yes to skip level1?";
  // The loading panel of OpenLoadingInFail: its step and time-out, seconds.
  static constexpr float LOADING_STEP_SECONDS = 1.0f;
  static constexpr int LOADING_TIMEOUT_SECONDS = 5;

  sph::Ref<sph::GameObject> panelUI;
  sph::Ref<sph::GameObject> panelStart;
  sph::Ref<sph::GameObject> panelShop;
  sph::Ref<sph::GameObject> panelSetting;
  sph::Ref<sph::GameObject> panelWin;
  sph::Ref<sph::GameObject> panelLevelSlider;
  sph::Ref<sph::GameObject> panelCoin;
  sph::Ref<sph::GameObject> pageFail;
  sph::Ref<sph::GameObject> pageHome;
  sph::Ref<sph::GameObject> pageShop;
  sph::Ref<sph::GameObject> pageLevelUp;
  sph::Ref<sph::GameObject> panelDialog;
  sph::Ref<sph::GameObject> panelLoading;
  std::string replayButtonSprite = "replay";
  std::string replayButtonSpriteTap = "replay_tap";

  std::function<void()> OnTryAgainClicked;
  std::function<void()> OnNextLevelClicked;  // nothing sets it

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts a run when the controller accepts it, then hides the home page
  // and the start panel (OpenPlayingUI).
  void ClickedStart();
  // Flips `panel` between shown and hidden.
  void SwitchPanel(sph::GameObject* panel);
  void OpenFailUI();
  void OpenWinUI();
  void OpenHomeUI();
  void OpenPlayingUI();
  void ClickedNextLevel();
  void OpenLoadingInFail();
};
