/*
 * Builds the waypoint list from the children at start, unless one is already set.
 */
#include "level/WayPoint.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

void WayPoint::Start() {
  if (waypoints) return;
  auto& list = waypoints.emplace();
  for (int i = 0; i < transform()->ChildCount(); ++i) list.push_back(transform()->GetChild(i)->gameObject());
}
