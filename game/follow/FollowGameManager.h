#pragma once
// The follow scene's controller: the scene the app starts in. At start it
// shows the guide (first start), the home page of level 1, or hands over to
// "MainScene" at once; it
// (re)builds the level's map, and carries out every tap and ad outcome the
// pages and the ad adapter publish on the event bus (43 listeners, one per
// event name). Level 1 won or skipped stores "LEVEL" = 2 and loads
// "MainScene" for good. State lives in the settings store ("LEVEL", "GOLD",
// "guide"), in the player and in which pages are shown.
#include <array>
#include <string_view>
#include <vector>

#include "core/EventMessage.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "screens/FailCause.h"

namespace sph {
class GameObject;
class VirtualCamera;
}  // namespace sph

class FollowGameManager : public sph::Component {
 public:
  static constexpr std::string_view RUNNER_SCENE = "MainScene";
  // Seconds the loading pages wait for a rewarded ad.
  static constexpr float OLD_LOADING_SECONDS = 8.0f;  // fail-dialog skip, finish-page reward
  static constexpr float LOADING_SECONDS = 7.0f;      // store reward, second-family pages
  static constexpr float PLAY_SPEED = 9.0f;           // follower speed, scene units per second
  static constexpr float PLAY_SPIN = 12.0f;
  static constexpr float RETRY_COINS_DELAY = 0.1f;    // seconds
  static constexpr int LISTENER_COUNT = 43;

  static inline sph::Ref<FollowGameManager> instance;

  bool isStartLoading = false;               // scene data: the start variant
  std::vector<sph::Prefab> maps;             // one per level, level 1 first
  sph::Ref<sph::GameObject> currentMap;
  std::array<sph::Ref<sph::VirtualCamera>, 2> vCam;  // 0: home and run; 1: finish and water

  void Awake() override;
  void Start() override;

  void RestartGame();
  void ResetCameraToMain();
  void CameraToBalls();
  // `reason` is the text the fail report carries ("kill", "score", "water");
  // `cause` what the fail dialog pictures (by default the follow course's
  // own: a red wall, spikes taking a 2's value, water).
  void GameFail(std::string_view reason);
  void GameFail(std::string_view reason, FailCause cause);
  void GameFinish();

  // ---- bus handlers (message may be null) ----
  void ClickedRetryInFailEvent(const EventMessagePtr& m);
  void CallbackRetryInFailEvent(const EventMessagePtr& m);
  void CallbackCompletedInFinishEvent(const EventMessagePtr& m);
  void CallbackCompletedClosedInFinishEvent(const EventMessagePtr& m);
  void ClickedX3GoldInFinishEvent(const EventMessagePtr& m);
  void ClickedX3GoldSuccessInFinishEvent(const EventMessagePtr& m);
  void ClickedX3GoldErrorInFinishEvent(const EventMessagePtr& m);
  void CallbackX3GoldLoadingTimeoutInFinishEvent(const EventMessagePtr& m);
  void ClickedPlayInMainEvent(const EventMessagePtr& m);
  void ClickedSkipInFailEvent(const EventMessagePtr& m);
  void ClickedNextLevelInFinish(const EventMessagePtr& m);
  void ClickedRetryInFinish(const EventMessagePtr& m);
  void ClickedSettingInHead(const EventMessagePtr& m);
  void ClickedHapticInHead(const EventMessagePtr& m);
  void ClickedSoundInHead(const EventMessagePtr& m);
  void ClickedInfoInHead(const EventMessagePtr& m);
  void ClickedShopInMainEvent(const EventMessagePtr& m);
  void ClickedCloseInShopEvent(const EventMessagePtr& m);
  void ClickedUnlockInShopEvent(const EventMessagePtr& m);
  void ClickedRewardInShopEvent(const EventMessagePtr& m);
  void CallbackLoadingTimeoutInShopEvent(const EventMessagePtr& m);
  void CallbackRewardGoldSuccessInShopEvent(const EventMessagePtr& m);
  void CallbackRewardGoldErrorInShopEvent(const EventMessagePtr& m);
  void CallbackSkipTimeoutInFailEvent(const EventMessagePtr& m);
  void CallbackSkipSuccessInFailEvent(const EventMessagePtr& m);
  void CallbackSkipErrorInFailEvent(const EventMessagePtr& m);
  void CallbackGuideClosed(const EventMessagePtr& m);
  void CallbackStartLoadingClosed(const EventMessagePtr& m);
  void ClickedRetryInFailDialogEvent(const EventMessagePtr& m);
  void CallbackRetryInFailDialogClosedEvent(const EventMessagePtr& m);
  void ClickedSkipInFailDialogEvent(const EventMessagePtr& m);
  void CallbackSkipInFailDialogSuccessEvent(const EventMessagePtr& m);
  void CallbackSkipInFailDialogErrorEvent(const EventMessagePtr& m);
  void CallbackSkipInFailDialogTimeoutEvent(const EventMessagePtr& m);
  void ClickedSkipInFailDialogSuccessEvent(const EventMessagePtr& m);
  void ClickedRetryInFinishOldEvent(const EventMessagePtr& m);
  void CallbackRetryInFinshOldEvent(const EventMessagePtr& m);
  void ClickedNextInFinishOldEvent(const EventMessagePtr& m);
  void CallbackNextInFinshOldEvent(const EventMessagePtr& m);
  void ClickedRewardInFinshOldEvent(const EventMessagePtr& m);
  void CallbackRewardSuccessInFinshOldEvent(const EventMessagePtr& m);
  void CallbackRewardErrorInFinshOldEvent(const EventMessagePtr& m);
  void CallbackRewardTimeoutInFinshOldEvent(const EventMessagePtr& m);

 private:
  void RegisterListeners();
  void ShowHome();
  void LoadRunner();
};
