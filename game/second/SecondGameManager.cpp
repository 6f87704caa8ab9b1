/*
 * Holds the screen state of a run and plays out its ends: picture, report, sound, camera and
 * dialog. GameStart moves HOME to PLAYING; the ball's contacts then lead to GameFail, or to
 * GameEnding and on to GameEndingJump and GameEndingJumpStop on the stair. The state is set before
 * the effects, because SecondMover and the ball's contact code read it to decide what still
 * counts. The sound, haptic, particle, report and UI managers are looked up at each use, and a
 * missing one only drops its own effect.
 */
#include "second/SecondGameManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "analytics/GameFirebase.h"
#include "core/DevLog.h"
#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "platform/tween/Tweens.h"
#include "runner/HapticManager.h"
#include "runner/ParticleManager.h"
#include "runner/SoundManager.h"
#include "second/SecondPlayer.h"
#include "second/SecondUIManager.h"
#include "screens/FailPicture.h"

namespace {

using E_UI = Constants::E_UI;

void Vibrate() {
  if (HapticManager* h = HapticManager::Instance.Get()) h->PlayOnce();
}
SoundManager* Sound() { return SoundManager::Instance.Get(); }
GameFirebase* Reports() { return GameFirebase::instance.Get(); }
SecondUIManager* Screens() { return SecondUIManager::Instance.Get(); }

}  // namespace

void SecondGameManager::Awake() {
  Instance = this;
  e_UI = E_UI::HOME;
}

void SecondGameManager::OnDestroy() {
  // If another controller has already registered itself, its Instance is left alone.
  if (Instance.Get() == this) Instance.Reset();
}

void SecondGameManager::Start() {
  initCameraPosition = {0.0f, 30.0f, 0.0f};
  initCameraRotate = {40.0f, 0.0f, 0.0f};
  if (GameFirebase* r = Reports()) r->ReportOpenNewGame();
  GameInit();
  if (SecondUIManager* ui = Screens()) {
    // The UI keeps this callback, so it holds a Ref and tests it rather than relying on a bare
    // this.
    sph::Ref<SecondGameManager> self(this);
    ui->OnTryAgainClicked = [self] {
      if (self) self->PlayAgain();
    };
  }
}

void SecondGameManager::GameInit() {
  if (SecondUIManager* ui = Screens())
    if (sph::GameObject* panel = ui->panelUI.Get()) panel->SetActive(true);
}

bool SecondGameManager::GameStart() {
  if (!IsUI(E_UI::HOME)) return false;
  e_UI = E_UI::PLAYING;
  if (GameFirebase* r = Reports()) r->ReportOpenNewPlay();
  return true;
}

void SecondGameManager::PlayAgain() {
  // HOME at once, so the ball's contacts do nothing in the frame before the reload.
  e_UI = E_UI::HOME;
  sph::LoadScene(THIS_SCENE);
}

void SecondGameManager::StoreRunnerStart() {
  sph::Prefs::SetInt(PrefKeys::PATHCREATORID, NEXT_COURSE);
  sph::Prefs::SetInt(PrefKeys::LEVEL, NEXT_LEVEL);
}

void SecondGameManager::NextLevel() {
  if (GameFirebase* r = Reports()) r->ReportClickNewLevelUp();
  sph::LoadScene(NEXT_SCENE);
}

// Choosing the picture comes before either branch, as both lead to the same fail dialog: a kill
// opens it at once, water only after the first bob.
void SecondGameManager::GameFail(sph::GameObject* player, sph::GameObject* other, Constants::E_DEAD_REASON reason) {
  e_UI = E_UI::FAIL;
  // A kill bar ends the run at once; with no obstacle, the ball's last value
  // went on the spikes.
  const bool water = reason == Constants::E_DEAD_REASON::WATER;
  // Water wins over the other tests. A kill bar arrives as `other` and gives RED_WALL and "kill";
  // an obstacle hit on the 2 ball passes null and gives VALUE_LOST and "score".
  const FailCause cause = water ? FailCause::WATER : other ? FailCause::RED_WALL : FailCause::VALUE_LOST;
  if (GameFirebase* r = Reports()) r->ReportOpenNewDead(water ? "water" : other ? "kill" : "score");
  if (SecondUIManager* ui = Screens()) FailPicture::Show(ui->panelDialog.Get(), cause);
  DevLog::LogInfoDev("SecondGameManager GameFail: {0}", {std::string(ToString(reason))});
  if (reason == Constants::E_DEAD_REASON::WATER) {
    FailByWater(player, other);
  } else if (reason == Constants::E_DEAD_REASON::KILL) {
    FailByKill(player);
  }
}

void SecondGameManager::FailByKill(sph::GameObject* player) {
  Vibrate();
  if (SoundManager* s = Sound()) s->PlayFail();
  if (SecondUIManager* ui = Screens()) ui->OpenFailUI();
}

sph::Transform* SecondGameManager::MainCamera() {
  sph::Camera* cam = sph::Camera::main();
  return cam ? cam->transform() : nullptr;
}

void SecondGameManager::FailByWater(sph::GameObject* player, sph::GameObject* other) {
  if (SoundManager* s = Sound()) s->PlayWater();
  Vibrate();
  if (!player) return;
  sph::Transform* ball = player->transform();
  // The bobbing places the ball from now on; gravity would drag it through
  // the ground under the water.
  if (auto* rb = player->GetComponent<sph::Rigidbody>()) rb->SetIsKinematic(true);
  sph::Tweens::DORotate(ball, REST_ANGLES, TURN_SECONDS);
  // The drop is immediate, not tweened, and sets the low point of the bobbing: a ball at y 3 is
  // put at 2 and then swings between 2 and 2.5.
  glm::vec3 p = ball->Position();
  p.y -= SINK_DEPTH;
  ball->SetPosition(p);
  waterHalfCycles = 0;
  sph::Ref<SecondGameManager> self(this);
  sph::Ref<sph::GameObject> bobbing(player);
  // Each half-cycle lasts 1.5 s. The first ends at the top and opens the dialog; the second, at 3
  // s, ends at the bottom and splashes; the third does nothing, the fourth splashes again. The
  // loop has no end of its own, so the callback checks both Refs before touching the controller or
  // the ball.
  sph::Tweens::DOMoveY(ball, p.y + BOB_HEIGHT, BOB_SECONDS)
      ->SetEase(sph::Ease::InOutQuad)
      ->SetLoops(-1, sph::LoopType::Yoyo)
      ->OnStepComplete([self, bobbing] {
        if (!self || !bobbing) return;
        const int n = ++self->waterHalfCycles;
        if (n == 1) {
          DevLog::LogInfoDev("SecondGameManager water: open the fail dialog");
          if (SecondUIManager* ui = Screens()) ui->OpenFailUI();
        } else if (n % 2 == 0) {
          const glm::vec3 at = bobbing->transform()->Position();
          if (ParticleManager* fx = ParticleManager::Instance.Get())
            fx->PlayGameWater(at.x, at.y + SPLASH_HEIGHT, at.z);
        }
      });
  if (sph::Transform* cam = MainCamera()) {
    // Detached with its world pose kept, the camera no longer follows the player object. Its goal
    // uses the ball's position after the drop: a ball sunk to (0, 2, 40) sends it to (0, 7, 35).
    cam->SetParent(nullptr, true);
    const glm::vec3 at = ball->Position();
    sph::Tweens::DOMove(cam, at + WATER_CAMERA_OFFSET, CAMERA_SECONDS);
  }
}

// ENDING makes SecondMover switch its follower off and run straight on. The runner's level and
// course are stored here already, so NextLevel only has to load the scene. The spin figure goes up
// by 10, for example from 10 to 20.
void SecondGameManager::GameEnding(sph::GameObject* player, sph::GameObject* finishLine) {
  e_UI = E_UI::ENDING;
  StoreRunnerStart();
  if (SecondPlayer* sp = SecondPlayer::Instance.Get()) sp->rotationSpeed += FINISH_SPIN_RAISE;
  const float lineX = finishLine ? finishLine->transform()->Position().x : 0.0f;
  if (player) sph::Tweens::DOMoveX(player->transform(), lineX, GLIDE_SECONDS);
  // The move is relative and local: with lineX 1.5, a local position of (0, 5, -8) becomes (1.5,
  // 15, -8).
  if (sph::Transform* cam = MainCamera())
    sph::Tweens::DOLocalMove(cam, cam->LocalPosition() + glm::vec3(lineX, FINISH_CAMERA_RISE, 0.0f), GLIDE_SECONDS);
}

void SecondGameManager::GameEndingJump(sph::GameObject* player) {
  SecondPlayer* sp = SecondPlayer::Instance.Get();
  auto* rb = player ? player->GetComponent<sph::Rigidbody>() : nullptr;
  // As an impulse it is divided by the body's mass: 10 on a mass of 2 adds 5 units per second
  // upward.
  if (sp && rb) rb->AddForce(glm::vec3(0.0f, sp->runnerJumpForce, 0.0f), sph::ForceMode::IMPULSE);
}

void SecondGameManager::GameEndingJumpStop(sph::GameObject* player, sph::GameObject* block) {
  if (!player || !block) return;
  const int value = std::atoi(block->tag().c_str());
  // The block's tag is its value, and the sound step counts from 0: 2 gives 0, 8 gives 2, 2048
  // gives 10. A tag that is not a number reads as 0 and is kept away from log2; rounding stops a
  // result just under a whole number from losing a step.
  if (value >= 2 && Sound())
    Sound()->PlayEndStep(static_cast<int>(std::lround(std::log2(static_cast<double>(value)))) - 1);
  // Blocks of other values have sounded by now and end here. A 64 ball passes 2 to 32 this way and
  // stops on 64, where ballStopped lets the win page and report happen once and halts SecondMover,
  // while the state stays ENDING.
  if (block->tag() != player->tag() || ballStopped) return;
  ballStopped = true;
  if (SoundManager* s = Sound()) s->PlayEnd();
  const glm::vec3 at = player->transform()->Position();
  if (ParticleManager* fx = ParticleManager::Instance.Get()) fx->PlayGameEnd(at.x, at.y, at.z);
  sph::Tweens::DORotate(player->transform(), REST_ANGLES, TURN_SECONDS);
  if (SecondUIManager* ui = Screens()) ui->OpenWinUI();
  if (GameFirebase* r = Reports()) r->ReportOpenNewLevelUp();
}
