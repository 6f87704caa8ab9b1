#pragma once
// The controller of the runner scene "MainScene": builds or loads the course
// when a level starts or restarts, switches between the home state (ball
// waiting, preview flight, play button) and the playing state, receives the
// ball's fail and finish signals, shows the result screens, advances the
// level and the course index, applies the shop's cosmetic choices, and runs
// the two ad-gated flows every frame. Everything reaches it through `instance`.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Transform;
class VirtualCamera;
class MeshRenderer;
}  // namespace sph
class PreviewMap;

class GameManager : public sph::Component {
 public:
  // The levels on which the rate-us offer appears (20 is not among them).
  static constexpr std::array<int, 13> RATE_US_LEVELS = {5, 10, 15, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70};

  static inline sph::Ref<GameManager> instance;

  Constants::E_GAMESTATUS e_GAMESTATUS = Constants::E_GAMESTATUS::NORMAL;
  Constants::E_UI e_UI = Constants::E_UI::NORMAL;
  bool _isStopped = false;
  bool _finishLineOn = false;
  int haptics = 1;      // vibration on (1); written by the settings page
  int isAudioOpen = 1;  // sound on (1)
  // [0] main camera following the ball, [1] finish camera, [2] preview camera.
  std::array<sph::Ref<sph::VirtualCamera>, 3> vCam;
  int level = 1;
  float maxDistance = 0.0f;  // scene units; denominator of the progress bar
  sph::Ref<PreviewMap> previewMap;
  bool isRetry = false;
  int sceneStyleIndex = 0;
  sph::Ref<sph::MeshRenderer> planWaterMesh;
  sph::Ref<sph::GameObject> planWaterColliderObj;
  sph::Ref<sph::GameObject> buildingMoveObj;
  int curRoadTextureIndex = 0;
  std::vector<std::string> roadTextures;  // texture names selectable in the shop
  static inline bool isAdfinishCallBack = false;
  static constexpr bool isTestAd = true;
  bool isLoadingShowEnd = false;
  bool isGuideShowEnd = false;
  int curScore = 1;

  // Course length the ball has already rolled when a course is laid out
  // (scene units): the start of every course's progress bar.
  static constexpr float START_DISTANCE = 3.7f;
  // Speed and spin factor given back on every restart and next level.
  static constexpr float RESTART_SPEED = 12.0f;
  // Seconds the ad flows wait for a rewarded ad behind the loading page.
  static constexpr float AD_LOADING_TIMEOUT = 8.0f;

  // What the exit dialog's "yes" does. Our runtime has no way to quit the
  // app itself, so the default raises quitRequested (and logs it) for the
  // host loop to end the run; the desktop and headless hosts read it.
  static inline std::function<void()> quitAction;
  static inline bool quitRequested = false;

  bool IsStopped() const { return _isStopped; }
  // Ends the app: quitAction, or quitRequested for the host loop.
  static void Quit();

  // ---- engine hooks ----
  void Awake() override;       // creation: level, sound, shop keys
  void Start() override;       // home page, preview flight after 0.5 s
  void Update() override;      // Back key, then the two ad-gated flows
  void LateUpdate() override;  // progress bar
  void OnDestroy() override;   // tear-down report

  // ---- buttons ----
  void PlayTab();
  void tryAgain();
  void WatchAdPlusGoldBtn();
  void NoPlusGoldBtn();

  // ---- called by other components ----
  void GameFail();
  void GameEnd(sph::Transform* playerTran);
  void FailTab(bool finishedAd);
  void NextLevel();
  void GenerateWorld();
  void PlayStepAudio(std::string_view tag);
  void BallFallWater();
  void Haptics();
  void SetBoomParticleColor(sph::GameObject* colliderParticleGameObject, std::string_view ballTag);
  void ResetCameraToMain();
  void ChangeCameraToPreview();
  void ResetGameMusic();
  void SwitchRoadTexture(int index, bool isDefaultSet);
  void SwitchSceneStyle(int index, bool isDefaultSet);
  void checkBannerCanShow();
  bool isSplashAdEnd() const { return e_UI == Constants::E_UI::NORMAL; }
  float getDistance() const;
  bool needRateUs() const;
  void GameEndWinShow();
  void ShowPlayBtn();
  void PreViewMap();

  // ---- ad-gated flows ----
  void SkipLevel();
  void RewardX3Gold();
  void NewLoadingAd();

  // ---- leaderboard stubs kept by the game ----
  void ReportLeaderboardScore(int score);
  void ShowLeaderUI();
  void TestLeader();
  void UpdateLeadboardBtn(bool isVisible) {}
  void SwitchSoundFXBtn() {}

 private:
  // The value of the player's current ball (2 … 2048), 0 without a player.
  int BallValue() const;
  // z of the last waypoint of the player's current course; 0 without one.
  float LastWayPointZ() const;
  // Pays `gold` on top of the stored gold at once, then flies coins from
  // the reward button and counts the head bar up; `then` runs 0.5 s after
  // the count ends.
  void PayGold(int gold, int flyingAmount, std::function<void()> then);
  void SetState(Constants::E_GAMESTATUS step) { e_GAMESTATUS = step; }
  void EndFlow();
};
