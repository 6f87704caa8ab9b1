/*
 * Moves the player's ball through a run and swaps in the next ball when a merge ends. On the road
 * the spline follower carries the object forward while Update turns the shown ball and steers its
 * holder; past the finish line Update itself pushes the object along +z until END_STAIR.
 * childBallID selects the shown ball and is shared with FollowPlayerChild, which also advances the
 * status and sets flag; MoveToTarget clears that flag when a merge is done. ResetPlayer reads the
 * controller's current map, so the map has to be in place before it is called.
 */
#include "follow/FollowPlayer.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowMap.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "runner/ParticleManager.h"

namespace {

constexpr float APPROACH_STEP_SECONDS = 0.3f;  // the approach's interpolation runs 0 → 1 over this
constexpr float PULL_SPIN_DEGREES_PER_SECOND = 17500.0f;
constexpr float ABSORBED_SCALE = 0.1f;
constexpr float UPGRADE_SHAKE_SECONDS = 1.0f;

}  // namespace

void FollowPlayer::Awake() {
  instance = this;
  if (!follower) follower = GetComponent<sph::SplineFollower>();
}

sph::Transform* FollowPlayer::Holder() const {
  return transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr;
}

sph::GameObject* FollowPlayer::Ball(int index) const {
  sph::Transform* holder = Holder();
  if (!holder || index < 0 || index >= holder->ChildCount()) return nullptr;
  return holder->GetChild(index)->gameObject();
}

// The clamp keeps the table index within 0 … 10 whatever childBallID holds. Ball 16 has index 3
// and scores 40.
int FollowPlayer::Score() const { return SCORE_COIN_ARR[static_cast<size_t>(std::clamp(childBallID, 0, LAST_BALL))]; }

float FollowPlayer::TrackProgress() const {
  using S = Constants::PLAYER_BALL_STATUS;
  if (e_PLAYER_BALL_STATUS == S::FINISH_LINE || e_PLAYER_BALL_STATUS == S::START_STAIR ||
      e_PLAYER_BALL_STATUS == S::END_STAIR)
    return 1.0f;
  const sph::SplineFollower* f = follower.Get();
  const sph::SplineComputer* spline = f ? f->spline() : nullptr;
  if (!spline) return 0.0f;
  const float length = spline->Length();
  const float from = static_cast<float>(f->clipFrom()) * length;
  // The clip end stands in when the map has no FinishLine child. On a 500-unit spline the start is
  // at 0.1 × 500 = 50; a line projected to 450 and a distance of 250 give (250 − 50) / (450 − 50)
  // = 0.5.
  float to = static_cast<float>(f->clipTo()) * length;
  FollowGameManager* gm = FollowGameManager::instance.Get();
  if (sph::GameObject* map = gm ? gm->currentMap.Get() : nullptr)
    if (sph::Transform* line = map->transform()->Find("FinishLine")) to = spline->Project(line->Position());
  if (to <= from) return 0.0f;
  return std::clamp((f->distance() - from) / (to - from), 0.0f, 1.0f);
}

float FollowPlayer::runningSpeed() const { return follower ? follower->followSpeed : 0.0f; }

void FollowPlayer::SetRunningSpeed(float speed) {
  if (follower) follower->followSpeed = speed;
}

int FollowPlayer::level() { return sph::Prefs::GetInt(PrefKeys::LEVEL, 1); }

void FollowPlayer::SetLevel(int level) { sph::Prefs::SetInt(PrefKeys::LEVEL, level); }

void FollowPlayer::ResetPlayer() {
  // CurrentBall reads childBallID, so the old ball must be hidden before the index returns to 0.
  if (childBallID != 0) {
    if (sph::GameObject* shown = CurrentBall()) shown->SetActive(false);
    childBallID = 0;
  }
  FollowGameManager* gm = FollowGameManager::instance.Get();
  sph::GameObject* map = gm ? gm->currentMap.Get() : nullptr;
  FollowMap* course = map ? map->GetComponent<FollowMap>() : nullptr;
  if (sph::SplineFollower* f = follower.Get()) {
    f->SetEnabled(true);
    f->SetSpline(course ? course->splineComputer.Get() : nullptr);
    f->Restart(0.0);
    f->SetClipRange(CLIP_FROM, 1.0);
  }
  if (sph::Transform* holder = Holder()) holder->SetLocalPosition(glm::vec3(0.0f));
  _sphere_x = 0.0f;
  if (sph::GameObject* ball = Ball(0)) {
    ball->SetActive(true);
    ball->transform()->SetLocalPosition(BALL_START_POSITION);
    ball->transform()->SetLocalEulerAngles(BALL_START_ANGLES);
    // A ball that sank in water was left to its tween; the new run rolls again.
    if (auto* rb = ball->GetComponent<sph::Rigidbody>()) {
      rb->SetIsKinematic(false);
      rb->SetVelocity(glm::vec3(0.0f));
    }
  }
  e_PLAYER_BALL_STATUS = Constants::PLAYER_BALL_STATUS::ROAD;
}

void FollowPlayer::Update() {
  using S = Constants::PLAYER_BALL_STATUS;
  const float dt = sph::Time::deltaTime();
  if (sph::GameObject* ball = CurrentBall())
    ball->transform()->Rotate(glm::vec3(rotationSpeed * SPIN_FACTOR * dt, 0.0f, 0.0f));
  // At END_STAIR neither branch runs, so the object stands still and dragging has no effect.
  if (e_PLAYER_BALL_STATUS == S::FINISH_LINE || e_PLAYER_BALL_STATUS == S::START_STAIR) {
    transform()->Translate(glm::vec3(0.0f, 0.0f, finishLineSpeed * dt), sph::Space::World);
  } else if (e_PLAYER_BALL_STATUS == S::ROAD) {
    Steer();
  }
}

void FollowPlayer::LateUpdate() {
  if (fl) sph::Time::SetTimeScale(0.0f);
}

void FollowPlayer::Steer() {
  sph::Transform* holder = Holder();
  if (!holder) return;
  // A press records the pointer and the holder's x, so a drag is relative and touching anywhere
  // does not make the ball jump.
  if (sph::Input::GetMouseButtonDown(0)) {
    _mouse_pos_start = sph::Input::mousePosition();
    _position_x = holder->LocalPosition().x;
  }
  // On release the holder stays where it is, even if it had not reached _sphere_x yet.
  if (!sph::Input::GetMouseButton(0)) return;
  _mouse_pos = sph::Input::mousePosition();
  // On a 1080-pixel-wide screen a unit is 1080 / 20 = 54 pixels; a 270-pixel drag from x = 0 asks
  // for x = 5, and the first frame moves the holder 5 × 0.09 = 0.45.
  const float perUnit = static_cast<float>(sph::Screen::width()) / DRAG_SCREEN_UNITS;
  _sphere_x = std::clamp(_position_x + (_mouse_pos.x - _mouse_pos_start.x) / perUnit, -STEER_LIMIT, STEER_LIMIT);
  glm::vec3 p = holder->LocalPosition();
  p.x += (_sphere_x - p.x) * STEER_LERP;
  holder->SetLocalPosition(p);
}

void FollowPlayer::PlayerBallUpgrade(sph::GameObject* ball, sph::GameObject* other) {
  StartCoroutine(MoveToTarget(ball, other, 2.0f, 0.1f));
  SetRunningSpeed(runningSpeed() * MERGE_BOOST);
  StartCoroutine(NormalSpeed());
}

sph::Routine FollowPlayer::NormalSpeed() {
  co_await sph::WaitSeconds(MERGE_BOOST_SECONDS);
  // Dividing instead of restoring a saved speed lets overlapping boosts unwind: 10 → 12 → 14.4 →
  // 12 → 10. A run stopped in the meantime stays at 0.
  SetRunningSpeed(runningSpeed() / MERGE_BOOST);
}

sph::Routine FollowPlayer::MoveToTarget(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target,
                                        float speed, float time) {
  if (!follower || !target) co_return;
  const bool pull = target->layer() == sph::Layers::ENEMY;
  const glm::vec3 targetStart = target->transform()->Position();
  const glm::vec3 followerStart = follower->transform()->Position();
  const glm::vec3 followerScale = follower->transform()->LocalScale();
  float elapsed = 0.0f;
  while (elapsed < time) {
    // Either object may be gone after a frame's wait, so both are tested again before use.
    if (!follower || !target) co_return;
    if (pull) {
      // The merge's time of 0.1 s ends the loop while f is below 0.1 / 0.3 ≈ 0.33, so the roadside
      // ball disappears about a third of the way in.
      const float f = std::clamp(elapsed / APPROACH_STEP_SECONDS, 0.0f, 1.0f);
      target->transform()->SetPosition(targetStart + (follower->transform()->Position() - targetStart) * f);
      target->transform()->Rotate(glm::vec3(PULL_SPIN_DEGREES_PER_SECOND * sph::Time::deltaTime(), 0.0f, 0.0f));
    } else {
      const float f = std::clamp(elapsed / APPROACH_STEP_SECONDS * speed, 0.0f, 1.0f);
      follower->transform()->SetPosition(followerStart + (target->transform()->Position() - followerStart) * f);
      follower->transform()->SetLocalScale(followerScale + (glm::vec3(ABSORBED_SCALE) - followerScale) * f);
    }
    co_await sph::NextFrame();
    elapsed += sph::Time::deltaTime();
  }
  if (!follower || !target) co_return;
  const int index = follower->transform()->GetSiblingIndex();
  // The new index comes from the ball's place in the holder, not from childBallID, which Merge may
  // already have raised; adding to that would skip a value. Ball 4 at index 1 leads to index 2,
  // ball 8.
  childBallID = std::min(index + 1, LAST_BALL);
  // A 2048 ball at index 10 is clamped to itself: no swap, no shake, and it stays visible below.
  if (sph::GameObject* next = Ball(childBallID); next && next != follower.Get()) {
    next->SetActive(true);
    next->transform()->SetLocalPosition(follower->transform()->LocalPosition());
    sph::Tweens::DOShakeScale(next->transform(), UPGRADE_SHAKE_SECONDS, 1.0f, 10, 90.0f, true);
    if (ParticleManager* fx = ParticleManager::Instance.Get()) fx->PlayBallUpgrade(next);
  }
  flag = false;
  target->SetActive(false);
  if (follower->transform()->GetSiblingIndex() != childBallID) follower->SetActive(false);
  // An absorbed ball keeps its own size for the next time it is shown.
  if (!pull) follower->transform()->SetLocalScale(followerScale);
}
