#include "app/FollowPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "follow/FollowGameManager.h"
#include "follow/FollowMap.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowUI.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"

namespace sph_app {

namespace {

using Status = Constants::PLAYER_BALL_STATUS;

struct Track {
  const sph::SplineComputer* spline = nullptr;
  float at = 0.0f;  // the ball's distance along it
};

// Distance along the track and lateral offset of a world point.
void Place(const sph::SplineComputer& spline, const glm::vec3& p, float& along, float& across) {
  along = spline.Project(p);
  const sph::SplineSample s = spline.Evaluate(along);
  across = glm::dot(p - s.position, s.rotation * glm::vec3(1.0f, 0.0f, 0.0f));
}

sph::GameObject* Group(const sph::GameObject& map, const char* name) {
  for (sph::Transform* c : map.transform()->Children())
    if (c->gameObject()->name() == name) return c->gameObject();
  return nullptr;
}

}  // namespace

bool FollowPilot::Active() {
  return FollowGameManager::instance && FollowPlayer::instance && FollowUI::instance;
}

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

int FollowPilot::BallValue() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p ? FollowPlayer::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, FollowPlayer::LAST_BALL))] : 0;
}

int FollowPilot::Level() { return FollowPlayer::level(); }

float FollowPilot::Lateral() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  return p && p->Holder() ? p->Holder()->LocalPosition().x : 0.0f;
}

float FollowPilot::ChooseLateral() {
  const FollowPlayer* p = FollowPlayer::instance.Get();
  const FollowGameManager* gm = FollowGameManager::instance.Get();
  const sph::GameObject* map = gm ? gm->currentMap.Get() : nullptr;
  const FollowMap* course = map ? map->GetComponent<FollowMap>() : nullptr;
  const sph::SplineComputer* spline = course ? course->splineComputer.Get() : nullptr;
  const sph::GameObject* ball = p ? p->CurrentBall() : nullptr;
  if (!p || !spline || !ball) return 0.0f;
  const float radius = ball->transform()->LossyScale().x / 2;
  float here = 0.0f, lateralNow = 0.0f;
  Place(*spline, ball->transform()->Position(), here, lateralNow);

  struct Hazard { float left, right; };
  std::vector<Hazard> hazards;
  auto addHazards = [&](const char* group) {
    const sph::GameObject* g = Group(*map, group);
    if (!g) return;
    for (sph::Transform* c : g->transform()->Children()) {
      const sph::GameObject& o = *c->gameObject();
      const auto* box = o.GetComponent<sph::BoxCollider>();
      if (!box || !o.activeInHierarchy() || o.CompareTag("Untagged")) continue;
      float along = 0.0f, across = 0.0f;
      Place(*spline, c->Position(), along, across);
      const float halfLength = box->size().z * c->LossyScale().z / 2;
      if (along + halfLength < here - 1.0f || along - halfLength > here + DANGER_AHEAD) continue;
      const float half = box->size().x * c->LossyScale().x / 2 + radius + CLEARANCE;
      hazards.push_back({across - half, across + half});
    }
  };
  addHazards("Obstacles");
  addHazards("Water");

  float target = lateralNow;
  bool haveTarget = false;
  float best = std::numeric_limits<float>::max();
  const std::string want = std::to_string(BallValue());
  if (const sph::GameObject* enemies = Group(*map, "EnemyList"))
    for (sph::Transform* c : enemies->transform()->Children()) {
      const sph::GameObject& e = *c->gameObject();
      if (!e.activeInHierarchy() || e.tag() != want || e.layer() != sph::Layers::ENEMY) continue;
      float along = 0.0f, across = 0.0f;
      Place(*spline, c->Position(), along, across);
      const float ahead = along - here;
      if (ahead < 0.5f || ahead > LOOK_AHEAD || ahead >= best) continue;
      best = ahead;
      target = across;
      haveTarget = true;
    }

  float choice = target, bestCost = std::numeric_limits<float>::max();
  for (int i = -28; i <= 28; ++i) {
    const float c = static_cast<float>(i) * 0.25f;
    float cost = std::abs(c - target) * (haveTarget ? 1.0f : 0.1f);
    for (const Hazard& h : hazards)
      if (c > h.left && c < h.right) cost += 1000.0f + std::min(c - h.left, h.right - c) * 10.0f;
    if (cost < bestCost) {
      bestCost = cost;
      choice = c;
    }
  }
  return std::clamp(choice, -FollowPlayer::STEER_LIMIT, FollowPlayer::STEER_LIMIT);
}

}  // namespace sph_app
