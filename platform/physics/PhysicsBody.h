#pragma once
// Inside the physics layer: what one scene object is in the Bullet world.
// Only PhysicsWorld, Rigidbody and Collider use this header.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Object.h"

namespace sph {

class Component;
class GameObject;
class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// One Bullet object: the object's solid colliders, or its trigger colliders.
struct PhysicsPart {
  PhysicsBody* body = nullptr;
  bool trigger = false;
  std::unique_ptr<btRigidBody> object;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, the compound (if any) last
  btCollisionShape* shape = nullptr;
  bool compound = false;
  std::vector<Ref<Component>> colliders;  // per compound child, or the one collider
  float minRadius = 0.5f;                 // smallest half size, for the swept-sphere test
  uint64_t Key() const;

  Component* ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    size_t i = compound && childIndex >= 0 && static_cast<size_t>(childIndex) < colliders.size()
                   ? static_cast<size_t>(childIndex)
                   : 0;
    return colliders[i].Get();
  }
};

// A scene object with at least one enabled Collider or a Rigidbody.
struct PhysicsBody {
  uint64_t id = 0;  // join order within the world; pair keys and rebuild order use it
  PhysicsWorld* world = nullptr;
  GameObject* object = nullptr;  // valid while any of its physics components is enabled
  int members = 0;               // enabled physics components pointing here
  Rigidbody* rigidbody = nullptr;
  bool dirty = true;  // rebuild the Bullet objects before the next step

  // Built state.
  bool kinematic = false;
  glm::vec3 scale{1.0f};
  uint64_t stamp = 0;  // transform change stamp the Bullet pose matches
  std::unique_ptr<PhysicsPart> solid, trigger;
  PhysicsPart* main = nullptr;      // the part that moves (the rigid body), or null when static
  PhysicsPart* follower = nullptr;  // the trigger part riding along with a solid rigid body

  // Requests from the Rigidbody, taken by the next step.
  bool hasMovePosition = false, hasMoveRotation = false;
  glm::vec3 movePosition{0.0f};
  glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool movedByRequest = false;  // write the pose back even if kinematic
  bool sleepRequested = false;
  bool restWritten = false;  // asleep, and its resting pose already written back
  bool warnedNested = false;

  bool Dynamic() const { return rigidbody && !kinematic; }
  btRigidBody* Motion() const { return main ? main->object.get() : nullptr; }
};

inline uint64_t PhysicsPart::Key() const { return (body->id << 1) | (trigger ? 1u : 0u); }

// A dynamic body slower than these (scene units and radians per second) for
// SLEEP_AFTER seconds falls asleep: no integration, contacts or solving until
// something touches, pushes or moves it. Strict enough that only a body at
// rest (a resting ball creeps at about 1e-4 u/s) sleeps, so the wait can be
// short: roadside balls settle while the home page shows.
inline constexpr btScalar SLEEP_LINEAR_SPEED = 0.01f;
inline constexpr btScalar SLEEP_ANGULAR_SPEED = 0.01f;
inline constexpr btScalar SLEEP_AFTER = 0.5f;

// Wakes a dynamic body and restarts its count toward sleep.
inline void WakeBody(btRigidBody* m) {
  if (m->getActivationState() == ISLAND_SLEEPING || m->getActivationState() == WANTS_DEACTIVATION)
    m->setActivationState(ACTIVE_TAG);
  m->setDeactivationTime(0);
}

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The torque that gives `body` the angular acceleration `a` (inertia in world axes).
inline btVector3 TorqueForAngularAcceleration(const btRigidBody& body, const btVector3& a) {
  if (a.isZero()) return btVector3(0, 0, 0);
  const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
  if (invI.determinant() == btScalar(0)) return btVector3(0, 0, 0);
  return invI.inverse() * a;
}

}  // namespace sph
