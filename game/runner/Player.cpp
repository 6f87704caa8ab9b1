/*
 * Awake reads the stored course index and lays the course, which has to happen before Start places
 * the player on the first waypoint. Each Update then rolls the player object toward the waypoint
 * its controller returns, while steering shifts only the holder beneath it, so travel and lateral
 * offset stay separate. Nothing moves while the game controller is missing or stopped, and past
 * the finish line rolling and spinning go on without steering. If no course could be loaded, the
 * ball still spins and steers but the player object stays in place.
 */
#include "runner/Player.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "level/Maker.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "runner/GameManager.h"

namespace {

GameManager* Controller() {
  if (GameManager* gm = GameManager::instance.Get()) return gm;
  // The controller may be built after the player in the same scene; its
  // texture list is scene data and usable before it has woken.
  return sph::FindObjectOfType<GameManager>();
}

}  // namespace

sph::Transform* Player::Holder() const {
  return transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr;
}

// Returns null without a holder or when the index names no child, so callers test the result
// before use.
sph::GameObject* Player::ActiveBall() const {
  sph::Transform* holder = Holder();
  if (!holder || childBallID < 0 || childBallID >= holder->ChildCount()) return nullptr;
  return holder->GetChild(childBallID)->gameObject();
}

// ---------------------------------------------------------------- course

void Player::Awake() {
  // The first player to wake keeps the instance; a later one does not replace it.
  if (!instance) instance = this;
  pathCreatorID = sph::Prefs::HasKey(PrefKeys::PATHCREATORID) ? sph::Prefs::GetInt(PrefKeys::PATHCREATORID, 0) : 0;
  LoadCourse();
}

void Player::LoadCourse() {
  // Which built-in template to lay; the course index may still name a map
  // course when its map could not be built (a damaged file): the level then
  // plays built-in course 0 and the course cycle goes on from the index.
  int templateIndex = pathCreatorID;
  // Indices 0 to 7 name built-in courses. Map numbers count from 1, so index 8 asks the builder
  // for map 9.
  if (pathCreatorID >= STATIC_COURSES) {
    templateIndex = 0;
    Maker* maker = Maker::Instance ? Maker::Instance.Get() : sph::FindObjectOfType<Maker>();
    if (pathCreatorID < Maker::getMapCount() && maker) {
      const bool built = maker->MakeMap(pathCreatorID + 1);
      sph::GameObject* root = built ? maker->gameMap.Get() : nullptr;
      WayPointContro* contro = root ? root->GetComponentInChildren<WayPointContro>(true) : nullptr;
      if (contro) {
        wayPointContro = contro;
        wayPoint = contro->waypoint;
        ApplyStoredRoadTexture();
        return;
      }
      // The builder has logged why the map could not be built.
      if (built)
        sph::Log::Error("Player: map course " + std::to_string(pathCreatorID + 1) +
                        " was built without a waypoint controller; playing built-in course 0");
    } else if (pathCreatorID >= Maker::getMapCount()) {
      // Beyond the last course: built-in course 0. The stored index stays as
      // it is until the next level stores a new one.
      pathCreatorID = 0;
    } else {
      sph::Log::Error("Player: no course builder in the scene; playing built-in course 0");
    }
  }
  if (pathCreatorID < 0) {
    sph::Log::Error("Player: stored course index " + std::to_string(pathCreatorID) + " is negative; playing course 0");
    pathCreatorID = templateIndex = 0;
  }
  // Returning here leaves the waypoint references unset, which Start and BallMovement both check
  // for.
  if (templateIndex >= static_cast<int>(pathCreator.size()) || !pathCreator[static_cast<size_t>(templateIndex)]) {
    sph::Log::Error("Player: no built-in course " + std::to_string(templateIndex) + " in the scene");
    return;
  }
  sph::GameObject* course = sph::Instantiate(pathCreator[static_cast<size_t>(templateIndex)]);
  WayPointContro* contro = course ? course->GetComponentInChildren<WayPointContro>(true) : nullptr;
  if (!contro) {
    sph::Log::Error("Player: built-in course " + std::to_string(templateIndex) + " has no waypoint controller");
    return;
  }
  wayPointContro = contro;
  wayPoint = contro->waypoint;
  ApplyStoredRoadTexture();
}

void Player::ApplyStoredRoadTexture() {
  if (GameManager* gm = Controller()) gm->SwitchRoadTexture(sph::Prefs::GetInt(PrefKeys::ROAD_INDEX, 0), true);
}

void Player::Start() {
  // Whatever _speed holds at this point becomes the cruising speed, replacing the initial 7.
  originSpeed = _speed;
  _distanceTravelled = START_DISTANCE;
  if (const sph::GameObject* first = FirstWaypoint()) transform()->SetPosition(first->transform()->Position());
}

sph::GameObject* Player::FirstWaypoint() const {
  const WayPoint* list = wayPoint.Get();
  if (!list) return nullptr;
  if (list->waypoints) return list->waypoints->empty() ? nullptr : (*list->waypoints)[0].Get();
  // The list has not started yet: it will be the object's children.
  return list->transform()->ChildCount() > 0 ? list->transform()->GetChild(0)->gameObject() : nullptr;
}

// ---------------------------------------------------------------- movement

void Player::Update() { BallMovement(); }

void Player::BallMovement() {
  const GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->_isStopped) return;
  const float dt = sph::Time::deltaTime();
  // Counts speed times time, not measured displacement: 0.5 s at 12 units per second takes 3.7 to
  // 9.7.
  _distanceTravelled += _speed * dt;

  if (wayPointContro) {
    const glm::vec3 target = wayPointContro->GetNextWayPoint(transform()->Position());
    const glm::vec3 here = transform()->Position();
    // Height is left out, so waypoints above or below the player never change its y or shorten its
    // step.
    glm::vec3 dir(target.x - here.x, 0.0f, target.z - here.z);
    const float len = glm::length(dir);
    // A player standing exactly on the waypoint has no direction, and dividing by the zero length
    // would spoil its position.
    if (len > 1e-6f) transform()->SetPosition(here + dir / len * _speed * dt);
  }

  // The default factor of 12 gives 420 degrees per second. Only the ball turns, so the holder's
  // axes stay fixed for steering.
  if (sph::GameObject* ball = ActiveBall())
    ball->transform()->Rotate(glm::vec3(1.0f, 0.0f, 0.0f), _rotationSpeed * SPIN_FACTOR * dt, sph::Space::Self);

  if (gm->_finishLineOn) return;

  Steer();

  // With cruising at 12 and a speed of 6, a 0.02 s frame closes 8% of the gap and gives 6.48. The
  // clamp stops a frame longer than 0.25 s from overshooting.
  if (_speed != originSpeed) _speed = glm::mix(_speed, originSpeed, std::clamp(SPEED_EASING * dt, 0.0f, 1.0f));
}

void Player::Steer() {
  sph::Transform* holder = Holder();
  if (!holder) return;
  if (sph::Input::GetMouseButtonDown(0)) {
    _mouse_pos_start = sph::Input::mousePosition();
    // The drag is measured from the holder's offset at the press, so touching the screen anywhere
    // does not make the ball jump.
    _position_x = holder->LocalPosition().y;
  }
  if (sph::Input::GetMouseButtonUp(0)) touchYDir = 0.0f;
  // With the pointer up the holder keeps its current offset; it does not drift back to the middle
  // or on to the last target.
  if (!sph::Input::GetMouseButton(0)) return;
  _mouse_pos = sph::Input::mousePosition();
  // On a screen 1080 pixels wide this is 54 pixels per unit, so a 270 pixel drag asks for 5 units.
  const float pixelsPerUnit = static_cast<float>(sph::Screen::width()) / DRAG_SCREEN_UNITS;
  _sphere_x = _position_x + (_mouse_pos.x - _mouse_pos_start.x) / pixelsPerUnit;
  _sphere_x = std::clamp(_sphere_x, -STEER_LIMIT, STEER_LIMIT);
  glm::vec3 p = holder->LocalPosition();
  // From 0 toward a target of 5, the first frame moves to 0.45 and the second to about 0.86.
  // Clamping the target beforehand keeps a holder that is within the limit inside it.
  p.y = glm::mix(p.y, _sphere_x, STEER_LERP);
  holder->SetLocalPosition(p);
}

// ---------------------------------------------------------------- run state

void Player::ResetPlayer() {
  score = 0;
  starCount = 0;
  // Turning kinematic off lets physics drive the active ball again; the ball index and the
  // position are left alone.
  if (sph::GameObject* ball = ActiveBall())
    if (auto* rb = ball->GetComponent<sph::Rigidbody>()) rb->SetIsKinematic(false);
}

bool Player::ReachStarScore(const std::vector<int>& starsScore) const {
  return WayPointContro::ReachStarScore(starsScore, score);
}

void Player::GetStarResult() {
  WayPointContro* contro = wayPointContro.Get();
  if (!contro) return;
  // Judges each star against the score at the moment of the call, so the score has to be final by
  // then.
  contro->starResult = {ReachStarScore(contro->leftStar), ReachStarScore(contro->middleStar),
                        ReachStarScore(contro->rightStar)};
}
