/*
 * Picks the lateral position a ball should steer for on a spline track. World positions are turned
 * into a distance along the track and an offset across it; from these come the blocked intervals
 * near the ball and the nearest matching ball ahead. A fixed row of lanes is then scored against
 * both and the cheapest wins. Placements of objects are cached between calls in a static map
 * without a lock, so calls must not overlap across threads.
 */
#include "app/TrackLane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene3d/SplineComputer.h"

namespace sph_app {

namespace {

// Distance along the track and lateral offset of a world point.
void Place(const sph::SplineComputer& spline, const glm::vec3& p, float& along, float& across) {
  // The offset is measured along the track's own right-hand axis at that point, so it stays
  // correct in bends and ignores height over an untilted track.
  along = spline.Project(p);
  const sph::SplineSample s = spline.Evaluate(along);
  across = glm::dot(p - s.position, s.rotation * glm::vec3(1.0f, 0.0f, 0.0f));
}

// Place for an object, kept while neither it nor the track moved nor the
// track's points changed: roadside balls at rest are asked every frame, and
// projecting onto the track is the costly part.
void PlaceObject(const sph::SplineComputer& spline, const sph::Transform& t, float& along, float& across) {
  struct Placed {
    uint64_t stamp, spline, splineRevision, splineStamp;
    float along, across;
  };
  static std::unordered_map<uint64_t, Placed> placed;  // by the object's instance id
  const uint64_t stamp = t.ChangeStamp(), splineId = spline.InstanceId(), revision = spline.PointsRevision(),
                 splineStamp = spline.transform()->ChangeStamp();
  auto it = placed.find(t.gameObject()->InstanceId());
  // All four stamps must match; a moved object, another spline, edited points or a moved track
  // each force a new projection.
  if (it != placed.end() && it->second.stamp == stamp && it->second.spline == splineId &&
      it->second.splineRevision == revision && it->second.splineStamp == splineStamp) {
    along = it->second.along;
    across = it->second.across;
    return;
  }
  Place(spline, t.Position(), along, across);
  // Clearing invalidates `it`, so the entry is looked up again below.
  if (placed.size() > 8192) placed.clear();  // objects long gone: start again
  placed[t.gameObject()->InstanceId()] = {stamp, splineId, revision, splineStamp, along, across};
}

}  // namespace

// Searches direct children only and returns the first match, or null.
const sph::GameObject* TrackLane::Group(const sph::GameObject& parent, const char* name) {
  for (sph::Transform* c : parent.transform()->Children())
    if (c->gameObject()->name() == name) return c->gameObject();
  return nullptr;
}

float TrackLane::Choose(const sph::SplineComputer& spline, const sph::GameObject& ball, const std::string& want,
                        const sph::GameObject* balls, const std::vector<const sph::GameObject*>& hazardGroups,
                        float limit) {
  // Takes the ball's mesh to be one unit wide at scale 1, so a scale of 1 gives a radius of 0.5.
  const float radius = ball.transform()->LossyScale().x / 2;
  float here = 0.0f, lateralNow = 0.0f;
  Place(spline, ball.transform()->Position(), here, lateralNow);

  struct Hazard { float left, right; };
  std::vector<Hazard> hazards;
  for (const sph::GameObject* g : hazardGroups) {
    if (!g) continue;
    for (sph::Transform* c : g->transform()->Children()) {
      const sph::GameObject& o = *c->gameObject();
      const auto* box = o.GetComponent<sph::BoxCollider>();
      if (!box || !o.activeInHierarchy() || o.CompareTag("Untagged")) continue;
      float along = 0.0f, across = 0.0f;
      PlaceObject(spline, *c, along, across);
      const float halfLength = box->size().z * c->LossyScale().z / 2;
      // Keeps a hazard until its far end is one unit behind the ball, so the ball doesn't cut in
      // while still beside it.
      if (along + halfLength < here - 1.0f || along - halfLength > here + DANGER_AHEAD) continue;
      // Widened by the ball's radius and a margin, so the ball can be tested as a point below.
      const float half = box->size().x * c->LossyScale().x / 2 + radius + CLEARANCE;
      hazards.push_back({across - half, across + half});
    }
  }

  float target = lateralNow;
  bool haveTarget = false;
  float best = std::numeric_limits<float>::max();
  if (balls)
    for (sph::Transform* c : balls->transform()->Children()) {
      const sph::GameObject& e = *c->gameObject();
      if (!e.activeInHierarchy() || e.tag() != want || e.layer() != sph::Layers::ENEMY) continue;
      float along = 0.0f, across = 0.0f;
      PlaceObject(spline, *c, along, across);
      const float ahead = along - here;
      // Balls nearer than 0.5 are skipped as too late to steer for; on equal distance the first
      // one found stays.
      if (ahead < 0.5f || ahead > LOOK_AHEAD || ahead >= best) continue;
      best = ahead;
      target = across;
      haveTarget = true;
    }

  float choice = target, bestCost = std::numeric_limits<float>::max();
  // Tries 57 lanes from -7 to 7 in steps of 0.25.
  for (int i = -28; i <= 28; ++i) {
    const float c = static_cast<float>(i) * 0.25f;
    float cost = std::abs(c - target) * (haveTarget ? 1.0f : 0.1f);
    // The 1000 per hazard outweighs ordinary steering distances, so a free lane wins if there is
    // one. If all are blocked, fewer overlaps win, then shallower ones: inside -1 to 1, lane 0
    // adds 1010 and lane 0.75 adds 1002.5.
    for (const Hazard& h : hazards)
      if (c > h.left && c < h.right) cost += 1000.0f + std::min(c - h.left, h.right - c) * 10.0f;
    // Strictly less, so on a tie the lane with the smaller offset is kept.
    if (cost < bestCost) {
      bestCost = cost;
      choice = c;
    }
  }
  // The lanes reach ±7 whatever the caller's limit, so it is applied last.
  return std::clamp(choice, -limit, limit);
}

}  // namespace sph_app
