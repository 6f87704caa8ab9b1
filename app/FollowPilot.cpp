/*
 * Answers the autopilot's questions by reading the follow scene's singletons anew on each call, so
 * no state is kept here between calls. Where a query looks for the player and finds none, it falls
 * back to false or 0.
 */
#include "app/FollowPilot.h"

#include <algorithm>
#include <string>

#include "app/TrackLane.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowMap.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowUI.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"

namespace sph_app {

namespace {

using Status = Constants::PLAYER_BALL_STATUS;

}  // namespace

bool FollowPilot::Active() {
  return FollowGameManager::instance && FollowPlayer::instance && FollowUI::instance;
}

// On the road the ball must also have speed, so one waiting to start is not running; at the finish
// line and the start of the stair the status alone decides.
bool FollowPilot::Running() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  if (!p) return false;
  if (p->e_PLAYER_BALL_STATUS == Status::FINISH_LINE || p->e_PLAYER_BALL_STATUS == Status::START_STAIR) return true;
  return p->e_PLAYER_BALL_STATUS == Status::ROAD && p->runningSpeed() > 0.0f;
}

bool FollowPilot::Won() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p && p->e_PLAYER_BALL_STATUS == Status::END_STAIR;
}

// The clamp keeps the index within SCORE_BALL: a childBallID of -1 reads entry 0.
int FollowPilot::BallValue() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p ? FollowPlayer::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, FollowPlayer::LAST_BALL))] : 0;
}

int FollowPilot::Level() { return FollowPlayer::level(); }

float FollowPilot::Lateral() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p && p->Holder() ? p->Holder()->LocalPosition().x : 0.0f;
}

// Each lookup tolerates a null from the one before, so a single check covers a missing map, spline
// or ball, and the answer is then the middle, 0.
float FollowPilot::ChooseLateral() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  const FollowGameManager* gm = FollowGameManager::instance.Get();
  const sph::GameObject* map = gm ? gm->currentMap.Get() : nullptr;
  const FollowMap* course = map ? map->GetComponent<FollowMap>() : nullptr;
  const sph::SplineComputer* spline = course ? course->splineComputer.Get() : nullptr;
  const sph::GameObject* ball = p ? p->CurrentBall() : nullptr;
  if (!p || !spline || !ball) return 0.0f;
  return TrackLane::Choose(*spline, *ball, std::to_string(BallValue()), TrackLane::Group(*map, "EnemyList"),
                           {TrackLane::Group(*map, "Obstacles"), TrackLane::Group(*map, "Water")},
                           FollowPlayer::STEER_LIMIT);
}

}  // namespace sph_app
