#pragma once
// The second scene's controller: the screen state (HOME, PLAYING, FAIL,
// ENDING) that gates what the ball's contacts may do, the start of a run,
// the two ways to fail (a kill and a fall into water), and the finish with
// its stair. This mode shows no ads. Leaving the scene for the runner always
// stores level 2 on its first course first.
//
// What the ball may do per state (the ball's components ask IsUI):
//   HOME, FAIL  obstacles lower it (never failing it), other-value balls are knocked
//   PLAYING     everything
//   ENDING      stair steps, the stop on the own-value block, obstacles and knocks
#include <glm/glm.hpp>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Transform;
}  // namespace sph

class SecondGameManager : public sph::Component {
 public:
  static inline sph::Ref<SecondGameManager> Instance;

  static constexpr const char* NEXT_SCENE = "MainScene";
  // This scene, loaded afresh to play the level again.
  static constexpr const char* THIS_SCENE = "SecondScene";
  // The runner continues with this level on this course.
  static constexpr int NEXT_LEVEL = 2;
  static constexpr int NEXT_COURSE = 1;
  // Water: the ball turns to this pitch (degrees) over TURN_SECONDS, drops
  // SINK_DEPTH units and then bobs BOB_HEIGHT up and down, BOB_SECONDS each way;
  // the splash plays SPLASH_HEIGHT above it every other half-cycle.
  static constexpr glm::vec3 REST_ANGLES{30.0f, 0.0f, 0.0f};
  static constexpr float TURN_SECONDS = 1.5f;
  static constexpr float SINK_DEPTH = 1.0f;
  static constexpr float BOB_HEIGHT = 0.5f;
  static constexpr float BOB_SECONDS = 1.5f;
  static constexpr float SPLASH_HEIGHT = 0.5f;
  // The camera leaves the ball for a spot above and behind it (units), in CAMERA_SECONDS.
  static constexpr glm::vec3 WATER_CAMERA_OFFSET{0.0f, 5.0f, -5.0f};
  static constexpr float CAMERA_SECONDS = 1.0f;
  // Finish: the ball glides to the line's x and the camera rises by this, in GLIDE_SECONDS.
  static constexpr float GLIDE_SECONDS = 1.0f;
  static constexpr float FINISH_CAMERA_RISE = 10.0f;
  static constexpr float FINISH_SPIN_RAISE = 10.0f;

  Constants::E_UI e_UI = Constants::E_UI::HOME;
  // Set at start; nothing reads them.
  glm::vec3 initCameraPosition{0.0f};
  glm::vec3 initCameraRotate{0.0f};
  // How many bob half-cycles the current water fall has completed.
  int waterHalfCycles = 0;
  // The ball has stopped on the stair block of its own value: the mover
  // halts, and a later arrival on that block (a bounce) only sounds.
  bool ballStopped = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void GameInit();
  // Starts a run; only from the home page (HOME). A start asked for in any
  // other state (a run on, failed, or past the finish line) is refused, so
  // a lost or finished level is never put back into play where it stands.
  // True when the run started.
  bool GameStart();
  // Plays the level again from its start: the scene is built afresh at the
  // end of the frame (home page, ball, camera and roadside balls as built).
  // The fail dialog's "no" and the level-up page's replay both come here.
  void PlayAgain();
  // Loads the runner (the finish line or the fail dialog's "yes" stored its level and course).
  void NextLevel();
  bool IsUI(Constants::E_UI e) const { return e_UI == e; }
  void SetUI(Constants::E_UI e) { e_UI = e; }

  // `player` is the shown value ball; `other` what it touched (may be null).
  void GameFail(sph::GameObject* player, sph::GameObject* other, Constants::E_DEAD_REASON reason);
  void FailByKill(sph::GameObject* player);
  void FailByWater(sph::GameObject* player, sph::GameObject* other);
  void GameEnding(sph::GameObject* player, sph::GameObject* finishLine);
  void GameEndingJump(sph::GameObject* player);
  void GameEndingJumpStop(sph::GameObject* player, sph::GameObject* block);

  // Stores the runner's next level and course ("LEVEL" 2, "PATHCREATORID" 1).
  static void StoreRunnerStart();

 private:
  static sph::Transform* MainCamera();
};
