/*
 * Static front for the current engine's PhysicsWorld: each call looks the world up again through
 * CurrentWorld and forwards to it.
 */
#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace sph {
namespace {

// Logs the error under the caller's name and returns null, so setters then do nothing.
PhysicsWorld* CurrentWorld(const char* caller) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) {
    Log::Error(std::string("Physics.") + caller + ": there is no engine");
    return nullptr;
  }
  return &PhysicsWorld::Of(*e);
}

}  // namespace

void Physics::SetGravity(const glm::vec3& g) {
  if (PhysicsWorld* w = CurrentWorld("SetGravity")) w->SetGravity(g);
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = CurrentWorld("gravity");
  // Without an engine the answer is ordinary downward gravity, not zero.
  return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = CurrentWorld("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = CurrentWorld("GetIgnoreLayerCollision");
  return w && w->GetIgnoreLayerCollision(a, b);
}

}  // namespace sph
