/*
 * Collects the ResLive children at the start and later searches them for the place to revive.
 */
#include "runner/ResLiveManager.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "runner/ResLive.h"

void ResLiveManager::Awake() { instance = this; }

void ResLiveManager::Start() {
  for (sph::Transform* child : transform()->Children())
    if (auto* point = child->gameObject()->GetComponent<ResLive>()) points.emplace_back(point);
}

glm::vec3 ResLiveManager::FindResLivePoint() const {
  glm::vec3 found(0.0f);
  int passed = 0;
  for (const auto& point : points) {
    // Each passed point overwrites the one before, so with the first and third passed the third
    // wins, whatever order they were touched in.
    if (!point || !point->flag) continue;
    ++passed;
    found = point->transform()->Position();
  }
  sph::Log::Info("revive points passed: " + std::to_string(passed));
  return found;
}
