/*
 * Answers the autopilot's questions about the second scene by reading its singletons, without
 * changing them. State queries look at the manager's current screen and its `ballStopped` flag,
 * while the steering query gathers the track, the ball and the object groups and leaves the choice
 * to TrackLane.
 */
#include "app/SecondPilot.h"

#include <string>

#include "app/TrackLane.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/scene3d/SplineComputer.h"
#include "second/SecondGameManager.h"
#include "second/SecondMover.h"
#include "second/SecondPlayer.h"
#include "second/SecondUIManager.h"

namespace sph_app {

namespace {
using E_UI = Constants::E_UI;
}

// The other queries check for missing objects themselves and answer false or 0. As 0 is also a
// valid lateral position, ask this first to tell the two apart.
bool SecondPilot::Active() {
  return SecondGameManager::Instance && SecondPlayer::Instance && SecondMover::Instance && SecondUIManager::Instance;
}

// During ENDING `ballStopped` decides: until it is set this is true, afterwards Won is.
bool SecondPilot::Running() {
  const SecondGameManager* gm = SecondGameManager::Instance.Get();
  return gm && (gm->IsUI(E_UI::PLAYING) || (gm->IsUI(E_UI::ENDING) && !gm->ballStopped));
}

bool SecondPilot::Won() {
  const SecondGameManager* gm = SecondGameManager::Instance.Get();
  return gm && gm->IsUI(E_UI::ENDING) && gm->ballStopped;
}

bool SecondPilot::Failed() {
  const SecondGameManager* gm = SecondGameManager::Instance.Get();
  return gm && gm->IsUI(E_UI::FAIL);
}

int SecondPilot::BallValue() {
  const SecondPlayer* p = SecondPlayer::Instance.Get();
  return p ? p->Score() : 0;
}

float SecondPilot::Lateral() {
  const SecondPlayer* p = SecondPlayer::Instance.Get();
  return p && p->Holder() ? p->Holder()->LocalPosition().x : 0.0f;
}

// The ball's value, written as text, is the tag TrackLane looks for, so a ball worth 8 seeks
// objects tagged "8". A group that isn't found is passed on as null, which Choose skips.
float SecondPilot::ChooseLateral() {
  const SecondPlayer* p = SecondPlayer::Instance.Get();
  const SecondMover* mover = SecondMover::Instance.Get();
  const sph::SplineComputer* spline = mover ? mover->course.Get() : nullptr;
  const sph::GameObject* ball = p ? p->CurrentBall() : nullptr;
  if (!spline || !ball) return 0.0f;
  const sph::GameObject& course = *spline->gameObject();
  return TrackLane::Choose(*spline, *ball, std::to_string(BallValue()), TrackLane::Group(course, "EnemyList"),
                           {TrackLane::Group(course, "Obstacles"), TrackLane::Group(course, "Water")},
                           SecondMover::STEER_LIMIT);
}

}  // namespace sph_app
