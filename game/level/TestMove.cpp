/*
 * Each frame steps toward the controller's current waypoint, then turns the object.
 */
#include "level/TestMove.h"

#include <glm/geometric.hpp>

#include "level/WayPointContro.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void TestMove::Update() {
  WayPointContro* contro = WayPointContro::instance.Get();
  if (!contro) return;
  sph::Transform* t = transform();
  glm::vec3 p = t->Position();
  glm::vec3 target = contro->GetNextWayPoint(p);
  // Along the ground only: the height never changes.
  glm::vec3 d{target.x - p.x, 0.0f, target.z - p.z};
  const float dt = sph::Time::deltaTime();
  // With no waypoints the target is the object's own position, and normalizing that zero vector
  // would give NaN.
  if (glm::dot(d, d) > 0.0f) t->SetPosition(p + glm::normalize(d) * speed * dt);
  t->Rotate({_rotationSpeed * 35.0f * dt, 0.0f, 0.0f});
}
