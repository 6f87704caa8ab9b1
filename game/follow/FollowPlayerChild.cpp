/*
 * Turns the physics contacts of one value ball into changes of the run. Contacts are sorted by tag
 * and layer; the ball's own tag is its value, so equal tags mean equal values. The state lives in
 * the shared FollowPlayer: flag keeps merges, obstacle hits and water from overlapping,
 * childBallID names the shown ball, and the status moves on from ROAD through FINISH_LINE and
 * START_STAIR to END_STAIR. Merges hand over to FollowPlayer's coroutine, while a lost run or a
 * reached stair block is reported to FollowGameManager.
 */
#include "follow/FollowPlayerChild.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "core/Constants.h"
#include "core/ObjectPooler.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowPlayer.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "runner/HapticManager.h"
#include "runner/ParticleManager.h"
#include "runner/SoundManager.h"

namespace {

using Status = Constants::PLAYER_BALL_STATUS;

FollowPlayer* Player() { return FollowPlayer::instance.Get(); }

SoundManager* Sound() { return SoundManager::Instance.Get(); }

void Vibrate() {
  if (HapticManager* h = HapticManager::Instance.Get()) h->PlayOnce();
}

// The follower stays enabled, merely at speed 0; a merge boost that is still running out divides
// that 0 and leaves it unchanged.
void StopRun(FollowPlayer& p) {
  p.SetRunningSpeed(0.0f);
  p.rotationSpeed = 0.0f;
}

}  // namespace

void FollowPlayerChild::Start() {
  rb = GetComponent<sph::Rigidbody>();
  if (rb) rb->SetMass(MASS);
}

// ---------------------------------------------------------------- solid contacts

void FollowPlayerChild::OnCollisionEnter(const sph::Collision& collision) {
  sph::GameObject* other = collision.gameObject;
  if (!other) return;
  // Split-off pieces and sinking balls carry a value tag too, but they are
  // out of play: a piece thrown off by an obstacle would merge straight back.
  if (other->tag() == tag() && other->layer() != sph::Layers::PLAYER_BALL_NO_SCRIPT) {
    Merge(*other);
  } else if (other->tag() != tag() && other->layer() == sph::Layers::ENEMY) {
    Knock(*other);
  } else if (other->CompareTag(FINISH_STAIR_TAG)) {
    StairFloor();
  } else if (other->CompareTag(WATER_TAG)) {
    Water();
  }
}

void FollowPlayerChild::Merge(sph::GameObject& other) {
  if (other.CompareTag(LAST_VALUE)) return;
  // Losing its value tag first keeps a second contact with the same ball from merging again.
  other.SetTag(std::string(UNTAGGED));
  FollowPlayer* p = Player();
  if (!p) return;
  // A second equal ball touched during a merge is used up as well but adds no further value, since
  // MoveToTarget works from the shown ball's index.
  if (p->childBallID <= 9 && !p->flag && gameObject()->activeInHierarchy() && other.activeInHierarchy()) {
    p->flag = true;
    p->childBallID += 1;
  }
  // Merging two 1024 balls takes index 9 to 10: the speed is set to 20 here, and PlayerBallUpgrade
  // then boosts it to 24, so the order matters.
  if (p->childBallID > 9) {
    p->SetRunningSpeed(TOP_SPEED);
    p->rotationSpeed = TOP_SPEED;
    p->childBallID = FollowPlayer::LAST_BALL;
  }
  if (SoundManager* s = Sound()) s->PlayUpgrade();
  p->PlayerBallUpgrade(gameObject(), &other);
}

void FollowPlayerChild::Knock(sph::GameObject& other) {
  if (SoundManager* s = Sound()) s->PlayHit();
  Vibrate();
  auto* otherRb = other.GetComponent<sph::Rigidbody>();
  FollowPlayer* p = Player();
  if (!otherRb || !p) return;
  const glm::vec3 offset = other.transform()->Position() - transform()->Position();
  // Distance enters twice, so the speed grows with its square: centres 2 units apart at a run
  // speed of 10 give 2 × 2 × 10 = 40, directed away from the ball.
  otherRb->SetVelocity(offset * glm::length(offset) * p->runningSpeed());
}

void FollowPlayerChild::StairFloor() {
  FollowPlayer* p = Player();
  if (!p) return;
  // The first floor contact after the finish line moves the status on before the choice below, so
  // it already gets the strong throw. With a mass of 10 the impulses add 100 / 10 = 10 or 30 / 10
  // = 3 units per second upward.
  if (p->e_PLAYER_BALL_STATUS == Status::FINISH_LINE) p->e_PLAYER_BALL_STATUS = Status::START_STAIR;
  const float lift = p->e_PLAYER_BALL_STATUS == Status::START_STAIR ? STAIR_THROW : STAIR_BOUNCE;
  if (rb) rb->AddForce(glm::vec3(0.0f, lift, 0.0f), sph::ForceMode::IMPULSE);
}

void FollowPlayerChild::Water() {
  FollowPlayer* p = Player();
  // Water can arrive as a solid contact or as a trigger; flag, set below, keeps the sinking from
  // starting twice.
  if (!p || p->flag) return;
  if (FollowGameManager* gm = FollowGameManager::instance.Get()) gm->CameraToBalls();
  if (SoundManager* s = Sound()) s->PlayWater();
  if (rb) {
    rb->SetVelocity(glm::vec3(0.0f));
    // The bobbing places the ball from now on; physics would drop it
    // through the ground under the water.
    rb->SetIsKinematic(true);
  }
  p->flag = true;
  StopRun(*p);
  sph::Tweens::DORotate(transform(), glm::vec3(30.0f, 0.0f, 0.0f), WIN_TURN_SECONDS);
  glm::vec3 at = transform()->Position();
  at.y -= WATER_SINK;
  transform()->SetPosition(at);
  sph::Ref<sph::GameObject> self(gameObject());
  auto halfCycles = std::make_shared<int>(0);
  sph::Tweens::DOMoveY(transform(), at.y + WATER_BOB, WATER_BOB_SECONDS)
      ->SetEase(sph::Ease::InOutQuad)
      ->SetLoops(-1, sph::LoopType::Yoyo)
      ->OnStepComplete([self, halfCycles] {
        // Each half of the bob takes 1.5 s and counts once: the run fails at the first top, and a
        // splash follows at each return to the bottom, 3 s apart.
        const int n = ++*halfCycles;
        if (n == 1) {
          if (FollowGameManager* gm = FollowGameManager::instance.Get()) gm->GameFail(Constants::COMMON::WATER, FailCause::WATER);
        } else if (n % 2 == 0 && self) {
          const glm::vec3 p = self->transform()->Position();
          if (ParticleManager* fx = ParticleManager::Instance.Get()) fx->PlayGameWater(p.x, p.y + 0.5f, p.z);
        }
      });
}

// ---------------------------------------------------------------- triggers

void FollowPlayerChild::OnTriggerEnter(sph::GameObject& other) {
  FollowPlayer* p = Player();
  if (!p) return;
  if (other.CompareTag(OBSTACLE_TAG)) {
    if (p->flag) return;
    p->flag = true;
    other.SetTag(std::string(UNTAGGED));
    // Runs on the player rather than on this ball, which Downgrade may deactivate.
    p->StartCoroutine(Downgrade(&other));
  } else if (other.CompareTag(FINISH_LINE_TAG)) {
    if (p->e_PLAYER_BALL_STATUS == Status::ROAD) FinishLine(other);
  } else if (other.layer() == sph::Layers::FINISH_CUBE) {
    StairBlock(other);
  } else if (other.CompareTag(WATER_TAG)) {
    Water();
  }
}

sph::Routine FollowPlayerChild::Downgrade(sph::Ref<sph::GameObject> obstacle) {
  FollowPlayer* p = Player();
  if (!p) co_return;
  Vibrate();
  std::string_view reason;
  FailCause cause = FailCause::VALUE_LOST;
  // Stones and OBS walls end the run whatever the ball's value; other obstacles do so at index 0,
  // where no lower ball exists.
  if (obstacle && (obstacle->name() == ROLL_STONE_NAME || obstacle->layer() == sph::Layers::OBS)) {
    reason = "kill";
    cause = obstacle->name() == ROLL_STONE_NAME ? FailCause::STONE : FailCause::RED_WALL;
  } else if (p->childBallID == 0) {
    reason = "score";
  }
  if (reason.empty()) {
    if (SoundManager* s = Sound()) s->PlayObstacle();
    // Lowered before the lookups below, so the piece and the newly shown ball both have the lower
    // value: ball 16 goes from index 3 to 2, which is 8.
    p->childBallID -= 1;
    sph::GameObject* self = gameObject();
    if (ObjectPooler* pool = ObjectPooler::SharedInstance.Get())
      if (sph::GameObject* piece = pool->GetPooledObject(
              std::to_string(FollowPlayer::SCORE_BALL[static_cast<size_t>(p->childBallID)]),
              sph::Layers::PLAYER_BALL_NO_SCRIPT)) {
        piece->transform()->SetPosition(transform()->Position());
        piece->SetActive(true);
        if (auto* pieceRb = piece->GetComponent<sph::Rigidbody>())
          pieceRb->AddForce(piece->transform()->Right() * PIECE_IMPULSE, sph::ForceMode::IMPULSE);
      }
    self->SetActive(false);
    if (sph::GameObject* below = p->Ball(p->childBallID)) below->SetActive(true);
    p->flag = false;
    co_return;
  }
  if (SoundManager* s = Sound()) s->PlayFail();
  // flag stays set on this path, so further obstacle and water contacts are ignored.
  StopRun(*p);
  if (FollowGameManager* gm = FollowGameManager::instance.Get()) gm->GameFail(reason, cause);
}

void FollowPlayerChild::FinishLine(sph::GameObject& line) {
  FollowPlayer* p = Player();
  p->e_PLAYER_BALL_STATUS = Status::FINISH_LINE;
  p->rotationSpeed += FINISH_SPIN_BOOST;
  // From here Update moves the object along +z; a follower left on would go on placing it on the
  // spline.
  if (sph::SplineFollower* f = p->follower.Get()) f->SetEnabled(false);
  const float x = line.transform()->Position().x;
  sph::Tweens::DOMoveX(transform(), x, FINISH_GLIDE_SECONDS);
  if (sph::Transform* holder = p->Holder()) sph::Tweens::DOMoveX(holder, x, FINISH_GLIDE_SECONDS);
  // StairBlock leaves this at 0 after a finished run.
  p->finishLineSpeed = 20.0f;
  if (FollowGameManager* gm = FollowGameManager::instance.Get()) gm->CameraToBalls();
}

void FollowPlayerChild::StairBlock(sph::GameObject& block) {
  FollowPlayer* p = Player();
  const int value = std::atoi(block.tag().c_str());
  // Numbered blocks sound whether or not they match the ball: tag 8 gives log2(8) − 1 = step 2. A
  // tag that is no number reads as 0 and stays silent.
  if (SoundManager* s = Sound(); s && value > 0) s->PlayEndStep(static_cast<int>(std::lround(std::log2(value))) - 1);
  // Blocks of other values let the flight go on; the status test keeps the ending from running
  // twice.
  if (block.tag() != tag() || p->e_PLAYER_BALL_STATUS == Status::END_STAIR) return;
  if (SoundManager* s = Sound()) s->PlayEnd();
  p->e_PLAYER_BALL_STATUS = Status::END_STAIR;
  p->finishLineSpeed = 0.0f;
  p->rotationSpeed = 0.0f;
  sph::Tweens::DORotate(transform(), glm::vec3(30.0f, 0.0f, 0.0f), WIN_TURN_SECONDS);
  if (FollowGameManager* gm = FollowGameManager::instance.Get()) gm->GameFinish();
}
