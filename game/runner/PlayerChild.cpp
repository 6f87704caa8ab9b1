/*
 * Turns what a ball touches into changes of the shared Player and GameManager state. Triggers are
 * sorted in the order obstacle, finish line, water, finish cube; solid contacts lead to a merge, a
 * knock or a stair throw. Merges raise Player::childBallID and downBall lowers it, and both set
 * the player's flag before they start. GameManager's _finishLineOn opens the finish cubes, while
 * its _isStopped keeps water, cubes and stairs from acting after the run is over.
 */
#include "runner/PlayerChild.h"

#include <cmath>
#include <string>

#include "analytics/GameFirebase.h"
#include "core/ObjectPooler.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/VirtualCamera.h"
#include "runner/GameManager.h"
#include "runner/Move.h"
#include "runner/Player.h"
#include "screens/FailPicture.h"
#include "screens/UIManager.h"

namespace {

constexpr std::string_view LAST_VALUE = "2048";
constexpr std::string_view SECOND_LAST_VALUE = "1024";
// Index of the 2048 ball. Indices run from 0 for ball 2, so the value at index i is 1 << (i + 1).
constexpr int LAST_BALL = 10;

GameManager* Controller() { return GameManager::instance.Get(); }
bool SoundOn() { return Controller() && Controller()->isAudioOpen == 1; }
int Level() { return Controller() ? Controller()->level : 0; }

void PlayIfSoundOn(const sph::Ref<sph::AudioSource>& audio) {
  if (SoundOn() && audio) audio->Play();
}

void Vibrate() {
  if (Controller()) Controller()->Haptics();
}

void ReportFail(std::string_view reason) {
  if (GameFirebase::instance) GameFirebase::instance->ReportPageGameFailOpen(Level(), reason);
}

// The run ends; the fail dialog pictures what ended it.
void Fail(FailCause cause) {
  if (!Controller()) return;
  Controller()->GameFail();
  if (UIManager* ui = UIManager::Instance.Get()) FailPicture::Show(ui->PopupDialog.Get(), cause);
}

// Indexes SCORE_BALL without a range check, so childBallID must already be within 0 to LAST_BALL.
int BallValue(const Player& player) { return Player::SCORE_BALL[static_cast<size_t>(player.childBallID)]; }

void SetFirstChildActive(sph::GameObject& ball, bool on) {
  if (ball.transform()->ChildCount() > 0) ball.transform()->GetChild(0)->gameObject()->SetActive(on);
}

}  // namespace

void PlayerChild::Awake() {
  OP = ObjectPooler::SharedInstance;
  _rb = GetComponent<sph::Rigidbody>();
  sph::Transform* parent = transform()->Parent();
  // Sibling order under the holder is value order, which is why downBall can use childBallID as a
  // child index.
  if (parent && transform()->GetSiblingIndex() == 0) {
    // Ball 2's decoration shows only once it has been merged into.
    if (auto* animator = GetComponent<sph::Animator>()) animator->SetEnabled(false);
    SetFirstChildActive(*gameObject(), false);
  }
  if (colliderParticleGameObject) colliderParticle = colliderParticleGameObject->GetComponent<sph::ParticleSystem>();
}

void PlayerChild::StartOnPlayer(sph::Routine routine) {
  if (Player* player = Player::instance.Get()) {
    player->StartCoroutine(std::move(routine));
  } else {
    StartCoroutine(std::move(routine));
  }
}

// ---------------------------------------------------------------- triggers

void PlayerChild::OnTriggerEnter(sph::GameObject& other) {
  Player* player = Player::instance.Get();
  // While flag is set the obstacle keeps its tag, so a later contact with it can still count.
  if (other.CompareTag(OBSTACLE_TAG) && player && !player->flag) {
    player->flag = true;
    // Disarmed for good: one obstacle costs one value.
    other.SetTag(std::string(UNTAGGED));
    sph::Log::Info("打印障碍物ID：" + std::to_string(other.InstanceId()) + "，玩家ID：" +
                   std::to_string(player->childBallID));
    StartOnPlayer(downBall(&other));
    return;
  }
  if (other.CompareTag(FINISH_LINE_TAG)) {
    OnFinishLine(other);
    return;
  }
  if (other.CompareTag(WATER_TAG)) {
    OnWater();
    return;
  }
  // OnFinishCube uses the GameManager without a null test and relies on the one made here.
  if (Controller() && Controller()->_finishLineOn && other.layer() == sph::Layers::FINISH_CUBE) OnFinishCube(other);
}

// Switches on the player's second child and swaps camera 0 for camera 1. Water uses it too, so a
// fall before the finish line gets the same view.
void PlayerChild::FinishView() {
  if (Player* player = Player::instance.Get(); player && player->transform()->ChildCount() > 1)
    player->transform()->GetChild(1)->gameObject()->SetActive(true);
  GameManager* gm = Controller();
  if (!gm) return;
  if (gm->vCam[0]) gm->vCam[0]->gameObject()->SetActive(false);
  if (gm->vCam[1]) gm->vCam[1]->gameObject()->SetActive(true);
}

void PlayerChild::OnFinishLine(sph::GameObject& line) {
  if (line.transform()->ChildCount() > 0) {
    sph::Transform* mark = line.transform()->GetChild(0);
    // The marker is moved to the ball's height first, so the glide's target differs from the ball
    // only in x and z.
    glm::vec3 p = mark->Position();
    p.y = transform()->Position().y;
    mark->SetPosition(p);
    StartOnPlayer(Move::MoveToTarget(gameObject(), mark->gameObject(), GLIDE_SPEED, GLIDE_SECONDS, false));
  } else {
    sph::Log::Error("PlayerChild: the finish line \"" + line.name() + "\" has no glide marker");
  }
  if (Controller()) Controller()->_finishLineOn = true;
  if (UIManager::Instance) UIManager::Instance->HideSetting();
  FinishView();
  if (Player* player = Player::instance.Get()) {
    player->_rotationSpeed = CompareTag(LAST_VALUE) ? TOP_SPIN : FINISH_SPIN;
    player->SetSpeed(FINISH_SPEED);
  }
}

void PlayerChild::OnWater() {
  // Water ends a run once: a ball still falling after the run failed or was
  // won (through the water plane, then the catcher below it) changes nothing.
  if (Controller() && Controller()->_isStopped) return;
  FinishView();
  transform()->SetLocalEulerAngles(glm::vec3(0.0f));
  if (waterParticle) waterParticle->Play();
  Fail(FailCause::WATER);
  ReportFail("water");
}

void PlayerChild::OnFinishCube(sph::GameObject& cube) {
  GameManager* gm = Controller();
  // Runs before the value test, so cubes of other values sound as well.
  gm->PlayStepAudio(cube.tag());
  // Only the first arrival on the own value's cube wins; the ball may bounce
  // out of the cube and back in after the run has stopped.
  if (cube.tag() != tag() || gm->_isStopped) return;
  if (GameFirebase::instance)
    if (Player* player = Player::instance.Get()) GameFirebase::instance->ReportPageGameFinishOpen(Level(), BallValue(*player));
  transform()->SetRotation(sph::EulerToQuat(glm::vec3(WIN_PITCH, 0.0f, 0.0f)));
  gm->GameEnd(transform());
}

// ---------------------------------------------------------------- contacts

void PlayerChild::OnCollisionEnter(const sph::Collision& collision) {
  sph::GameObject* other = collision.gameObject;
  if (!other) return;
  // Broken-off pieces carry the tag of the smaller ball but lie on PLAYER_BALL_NO_SCRIPT. Without
  // the layer test an 8 that was cut to a 4 could absorb its own piece and be an 8 again.
  if (other->tag() == tag() && other->layer() != sph::Layers::PLAYER_BALL_NO_SCRIPT) {
    Absorb(*other);
    return;
  }
  if (other->tag() != tag() && other->layer() == sph::Layers::ENEMY) {
    Knock(*other);
    return;
  }
  GameManager* gm = Controller();
  Player* player = Player::instance.Get();
  if (other->CompareTag(FINISH_STAIR_TAG) && gm && !gm->_isStopped && player && _rb) {
    // The condition covers both tags before the choice is made. At speed 15 the impulse is 220 × 3
    // × 15 = 9900 for the two biggest balls and 180 × 3 × 15 = 8100 for the others.
    const float lift = CompareTag(LAST_VALUE) || CompareTag(SECOND_LAST_VALUE) ? STAIR_LIFT_BIG : STAIR_LIFT;
    _rb->AddForce(glm::vec3(0.0f, lift * 3.0f * player->_speed, 0.0f), sph::ForceMode::IMPULSE);
  }
}

void PlayerChild::Absorb(sph::GameObject& other) {
  if (other.CompareTag(LAST_VALUE)) return;  // two 2048 balls never merge
  const std::string valueBefore = tag();
  // The other ball loses its value tag before the merge test, so it is used up even when flag
  // blocks the merge; the burst below plays in both cases.
  other.SetTag(std::string(UNTAGGED));
  Player* player = Player::instance.Get();
  if (player && player->childBallID != LAST_BALL && !player->flag && gameObject()->activeInHierarchy() &&
      other.activeInHierarchy()) {
    // Nothing in this method clears flag again, so obstacle hits and further merges stay blocked
    // until it is cleared elsewhere.
    player->flag = true;
    player->childBallID += 1;
    PlayIfSoundOn(upgradeAudio);
    // Merging two 1024 balls raises the index from 9 to 10, which passes 9: the index is pinned to
    // LAST_BALL and the ball gets the top speed and spin.
    if (player->childBallID > LAST_BALL - 1) {
      player->childBallID = LAST_BALL;
      player->SetSpeed(FINISH_SPEED);
      player->_rotationSpeed = TOP_SPIN;
    }
    player->score = BallValue(*player);
    Vibrate();
    StartOnPlayer(Move::MoveToTarget(&other, gameObject(), MERGE_SPEED, MERGE_SECONDS, true));
  }
  if (sph::ParticleSystem* burst = colliderParticle.Get()) {
    burst->Stop();
    sph::GameObject* fx = colliderParticleGameObject.Get();
    if (fx) {
      if (Controller()) Controller()->SetBoomParticleColor(fx, valueBefore);
      // A ball of local scale 2 gives a burst of scale 0.648. Copying the local position as well
      // assumes that the effect object shares the ball's parent.
      fx->transform()->SetLocalScale(COLLIDER_PARTICLE_SCALE * transform()->LocalScale());
      fx->transform()->SetLocalPosition(transform()->LocalPosition());
    }
    burst->Play();
  }
}

void PlayerChild::Knock(sph::GameObject& other) {
  PlayIfSoundOn(hitAudio);
  Vibrate();
  Player* player = Player::instance.Get();
  auto* rb = other.GetComponent<sph::Rigidbody>();
  if (!player || !rb) return;
  const glm::vec3 offset = other.transform()->Position() - transform()->Position();
  // The speed grows with the square of the distance between the centres: an offset of (2, 0, 0) at
  // player speed 10 gives 2 × 2 × 10 × 0.5 = 20 along x.
  rb->SetVelocity(offset * glm::length(offset) * player->_speed * KNOCK_FACTOR);
}

// ---------------------------------------------------------------- obstacle

sph::Routine PlayerChild::downBall(sph::Ref<sph::GameObject> other) {
  PlayIfSoundOn(obstacleAudio);
  Vibrate();
  Player* player = Player::instance.Get();
  if (!player) co_return;
  if (other && other->name() == ROLL_STONE_NAME) {
    ReportFail("kill");
    Fail(FailCause::STONE);
    co_return;
  }
  // Index 0 is ball 2, which has no smaller ball to fall back to.
  if (player->childBallID == 0) {
    ReportFail("score");
    Fail(FailCause::SAW);
    co_return;
  }
  sph::Transform* holder = player->Holder();
  // Lowered before the lookup, so the index already names the next smaller ball: 1024 at index 9
  // becomes 512 at index 8.
  player->childBallID -= 1;
  sph::GameObject* smaller = holder && player->childBallID < holder->ChildCount()
                                ? holder->GetChild(player->childBallID)->gameObject()
                                : nullptr;
  sph::Ref<sph::GameObject> piece;
  // OP is empty if the pooler had not set SharedInstance when Awake ran, hence the second look.
  ObjectPooler* pool = OP ? OP.Get() : ObjectPooler::SharedInstance.Get();
  if (pool && smaller) piece = pool->GetPooledObject(smaller->tag(), sph::Layers::PLAYER_BALL_NO_SCRIPT);
  if (piece) {
    piece->transform()->SetPosition(transform()->Position());
    piece->SetActive(true);
    if (auto* rb = piece->GetComponent<sph::Rigidbody>())
      rb->AddForce(piece->transform()->Right() * PIECE_IMPULSE, sph::ForceMode::IMPULSE);
  } else {
    sph::Log::Error("PlayerChild: no broken-off piece in the pool for the ball \"" +
                    (smaller ? smaller->tag() : std::string("?")) + "\"");
  }
  // The ball is only deactivated, so its transform and body can still be read for the handover
  // below.
  gameObject()->SetActive(false);
  if (smaller) {
    // The smaller ball takes the hit ball's place and motion, not the place
    // it was last hidden at.
    smaller->transform()->SetLocalPosition(transform()->LocalPosition());
    auto* to = smaller->GetComponent<sph::Rigidbody>();
    if (to && _rb) {
      to->SetVelocity(_rb->velocity());
      to->SetAngularVelocity(_rb->angularVelocity());
    }
    smaller->SetActive(true);
    SetFirstChildActive(*smaller, true);
  }
  player->score = BallValue(*player);
  // Released before the wait, so new contacts count while the piece is still flying.
  player->flag = false;

  co_await sph::WaitSeconds(PIECE_SECONDS);
  if (piece) piece->SetActive(false);
  // The player is fetched again because it may have gone during the wait. The reported value is
  // the one held now, not at the hit: index 3 gives 1 << 4 = 16.
  if (GameFirebase::instance)
    if (Player* p = Player::instance.Get()) GameFirebase::instance->ReportTouchObstacle(1 << (p->childBallID + 1));
}
