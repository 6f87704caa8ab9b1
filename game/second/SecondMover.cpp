/*
 * Moves the player object each frame according to the controller's state: along the spline in
 * PLAYING, straight ahead in ENDING until ballStopped. Steering shifts only the ball holder inside
 * that object, so it adds to the forward motion without disturbing the follower.
 */
#include "second/SecondMover.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"
#include "second/SecondGameManager.h"
#include "second/SecondPlayer.h"

void SecondMover::Awake() {
  Instance = this;
  if (!follower) follower = GetComponent<sph::SplineFollower>();
}

void SecondMover::Start() {
  if (sph::SplineFollower* f = follower.Get()) {
    // Speed is zeroed and the course attached before Restart puts the object at its waiting place.
    f->followSpeed = 0.0f;
    f->SetSpline(course.Get());
    f->Restart(startPercent);
  }
}

void SecondMover::Update() {
  using E_UI = Constants::E_UI;
  SecondGameManager* gm = SecondGameManager::Instance.Get();
  sph::SplineFollower* f = follower.Get();
  const float dt = sph::Time::deltaTime();
  const bool playing = gm && gm->IsUI(E_UI::PLAYING);
  const bool runOut = gm && gm->IsUI(E_UI::ENDING) && !gm->ballStopped;
  if (f) {
    f->followSpeed = playing ? runSpeed : 0.0f;
    // Past the finish line the object leaves the course for the straight stair.
    if (runOut && f->enabled()) f->SetEnabled(false);
  }
  if (playing) {
    // Frozen game time (the settings panel is open): a drag over the panel must not steer.
    if (dt > 0.0f) Steer();
    Spin(dt);
  } else if (runOut) {
    transform()->Translate(glm::vec3(0.0f, 0.0f, finishSpeed * dt), sph::Space::World);
    Spin(dt);
  }
}

void SecondMover::Spin(float dt) {
  SecondPlayer* player = SecondPlayer::Instance.Get();
  // With rotationSpeed 10 the ball turns 350 degrees per second about its x axis.
  if (sph::GameObject* ball = player ? player->CurrentBall() : nullptr)
    ball->transform()->Rotate(glm::vec3(player->rotationSpeed * SPIN_FACTOR * dt, 0.0f, 0.0f));
}

void SecondMover::Steer() {
  SecondPlayer* player = SecondPlayer::Instance.Get();
  sph::Transform* holder = player ? player->Holder() : nullptr;
  if (!holder) return;
  if (sph::Input::GetMouseButtonDown(0)) {
    dragStartX_ = sph::Input::mousePosition().x;
    holderStartX_ = holder->LocalPosition().x;
  }
  // On release the holder stays where it has got to, even short of its target.
  if (!sph::Input::GetMouseButton(0)) return;
  // On a screen 1080 pixels wide one unit is 54 pixels: a drag of 270 from x 0 asks for 5, one of
  // 600 is held at 7. The first frame then closes 0.45 of a gap of 5.
  const float perUnit = static_cast<float>(sph::Screen::width()) / DRAG_SCREEN_UNITS;
  steerTarget_ = std::clamp(holderStartX_ + (sph::Input::mousePosition().x - dragStartX_) / perUnit, -STEER_LIMIT,
                            STEER_LIMIT);
  glm::vec3 p = holder->LocalPosition();
  p.x += (steerTarget_ - p.x) * STEER_LERP;
  holder->SetLocalPosition(p);
}
