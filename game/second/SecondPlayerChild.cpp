/*
 * Turns the shown value ball's contacts into game events. Triggers bring obstacles, kill bars, the
 * finish line and stair blocks; collisions bring merges, knocks and stair steps; water may come by
 * either. The ball changes value through SecondPlayer's childBallID and flag, while failing and
 * finishing go to SecondGameManager, whose state decides what counts.
 */
#include "second/SecondPlayerChild.h"

#include <string>

#include "core/DevLog.h"
#include "core/ObjectPooler.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "runner/HapticManager.h"
#include "runner/SoundManager.h"
#include "second/SecondGameManager.h"
#include "second/SecondPlayer.h"

namespace {

using E_UI = Constants::E_UI;

SecondGameManager* Controller() { return SecondGameManager::Instance.Get(); }
// False when there is no controller, so code behind a true Is may use Controller() directly.
bool Is(E_UI state) { return Controller() && Controller()->IsUI(state); }
void Vibrate() {
  if (HapticManager* h = HapticManager::Instance.Get()) h->PlayOnce();
}
SoundManager* Sound() { return SoundManager::Instance.Get(); }

}  // namespace

void SecondPlayerChild::OnTriggerEnter(sph::GameObject& other) {
  DevLog::LogInfoDev("SecondPlayerChild trigger: {0} ({1})", {other.name(), other.tag()});
  SecondPlayer* player = SecondPlayer::Instance.Get();
  if (other.CompareTag(OBSTACLE_TAG)) {
    if (!player || player->flag) return;
    // While flag is up, a second obstacle or a merge is turned away.
    player->flag = true;
    other.SetTag(std::string(UNTAGGED));  // one obstacle costs one value
    StepDown();
    return;
  }
  if (other.CompareTag(KILL_TAG)) {
    if (!Is(E_UI::PLAYING)) return;
    // From here on a further kill bar or water contact no longer finds PLAYING, so one run fails
    // once.
    Controller()->SetUI(E_UI::FAIL);
    Controller()->GameFail(gameObject(), &other, Constants::E_DEAD_REASON::KILL);
    return;
  }
  if (other.CompareTag(FINISH_LINE_TAG)) {
    if (Is(E_UI::PLAYING)) Controller()->GameEnding(gameObject(), &other);
    return;
  }
  // Water is met as a trigger zone or as a solid surface alike.
  if (other.CompareTag(WATER_TAG)) {
    Water(other);
    return;
  }
  if (other.layer() == sph::Layers::FINISH_CUBE && Is(E_UI::ENDING)) Controller()->GameEndingJumpStop(gameObject(), &other);
}

// Swaps this ball for the next smaller one: an 8 (index 2) hides, the 4 (index 1) appears in its
// place and a pooled piece tagged 4 flies off. The 2 has nothing below it, so while PLAYING the
// run fails instead, with a null `other` to mark lost value rather than a kill bar.
void SecondPlayerChild::StepDown() {
  SecondPlayer* player = SecondPlayer::Instance.Get();
  if (!player) return;
  if (player->childBallID <= 0) {
    if (Is(E_UI::PLAYING)) Controller()->GameFail(gameObject(), nullptr, Constants::E_DEAD_REASON::KILL);
    return;
  }
  if (SoundManager* s = Sound()) s->PlayObstacle();
  Vibrate();
  player->childBallID -= 1;
  sph::GameObject* smaller = player->Ball(player->childBallID);
  ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
  sph::GameObject* piece =
      pool && smaller ? pool->GetPooledObject(smaller->tag(), sph::Layers::PLAYER_BALL_NO_SCRIPT) : nullptr;
  if (piece) {
    piece->transform()->SetPosition(transform()->Position());
    piece->SetActive(true);
    // The push goes towards the piece's own left, whichever way it is turned.
    if (auto* rb = piece->GetComponent<sph::Rigidbody>())
      rb->AddForce(-piece->transform()->Right() * PIECE_IMPULSE, sph::ForceMode::IMPULSE);
  }
  if (smaller) {
    // The smaller ball takes this one's place in the holder.
    smaller->transform()->SetLocalPosition(transform()->LocalPosition());
    smaller->SetActive(true);
  }
  player->flag = false;
  // This ball is hidden last, once its position has been handed to the piece and the smaller ball.
  gameObject()->SetActive(false);
}

void SecondPlayerChild::OnCollisionEnter(const sph::Collision& collision) {
  sph::GameObject* other = collision.gameObject;
  if (!other) return;
  DevLog::LogInfoDev("SecondPlayerChild collision: {0} ({1})", {other->name(), other->tag()});
  // A piece broken off by an obstacle carries the value of the ball that
  // replaces this one and appears on top of it: merging it back would undo
  // every obstacle hit, so pieces never merge.
  if (other->tag() == tag() && other->layer() != sph::Layers::PLAYER_BALL_NO_SCRIPT) {
    if (Is(E_UI::PLAYING)) Merge(*other);
    return;
  }
  if (other->layer() == sph::Layers::ENEMY) {
    Knock(*other);
    return;
  }
  if (other->CompareTag(FINISH_STAIR_TAG)) {
    if (Is(E_UI::ENDING)) Controller()->GameEndingJump(gameObject());
    return;
  }
  if (other->CompareTag(WATER_TAG)) Water(*other);
}

void SecondPlayerChild::Merge(sph::GameObject& other) {
  if (other.CompareTag(LAST_VALUE)) return;  // two 2048 balls never merge
  other.SetTag(std::string(UNTAGGED));      // it cannot be merged twice
  SecondPlayer* player = SecondPlayer::Instance.Get();
  if (!player || player->childBallID > SecondPlayer::LAST_BALL - 1 || player->flag ||
      !gameObject()->activeInHierarchy() || !other.activeInHierarchy())
    return;
  player->flag = true;
  // The index runs ahead of the display: a 4 (index 1) meeting a 4 makes it 2 at once, but the 8
  // is shown only when the coroutine ends. Until then CurrentBall() already names the 8.
  player->childBallID += 1;
  if (SoundManager* s = Sound()) s->PlayUpgrade();
  Vibrate();
  // Reached when a 1024 (index 9) becomes 2048 (index 10); the top spin of 35 then means 1225
  // degrees per second in SecondMover.
  if (player->childBallID > SecondPlayer::LAST_BALL - 1) {
    player->childBallID = SecondPlayer::LAST_BALL;
    player->rotationSpeed = SecondPlayer::TOP_SPIN;
  }
  player->StartCoroutine(player->Merge(&other, gameObject(), MERGE_SPEED, MERGE_SECONDS));
}

void SecondPlayerChild::Knock(sph::GameObject& other) {
  if (SoundManager* s = Sound()) s->PlayHit();
  Vibrate();
  if (auto* rb = other.GetComponent<sph::Rigidbody>())
    rb->AddForce((other.transform()->Position() - transform()->Position()) * KNOCK_FACTOR, sph::ForceMode::IMPULSE);
}

void SecondPlayerChild::Water(sph::GameObject& water) {
  // GameFail leaves PLAYING, so a fall that meets water both as a trigger and as a surface is
  // handled once.
  if (!Is(E_UI::PLAYING)) return;
  DevLog::LogInfoDev("SecondPlayerChild water: {0}", {water.tag()});
  Controller()->GameFail(gameObject(), &water, Constants::E_DEAD_REASON::WATER);
}
