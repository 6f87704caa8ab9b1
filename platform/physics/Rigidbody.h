#pragma once
// A rigid body: the object's colliders move as one body under gravity,
// forces and contacts, and the simulated pose is written back to the
// transform after every physics step.
//
// Units: mass in kilograms, velocities in scene units per second, angular
// velocity in radians per second (world axes), forces in newtons.
//
// Moving the transform by code (directly, or by moving a parent) teleports the
// body before the next step and keeps its velocity, so a ball inside a moving
// holder follows the holder and still falls, bounces and gets pushed. A
// kinematic body is moved only by code; the step derives its velocity from
// the move so it pushes dynamic bodies.
//
// Drag: each step multiplies the velocity by 1 / (1 + drag * dt) (and the
// angular velocity likewise by angularDrag). The world scales the velocities
// itself just before the step, where Bullet would apply its damping (before
// gravity and contacts); Bullet's own damping stays 0 because its
// per-second form loses the factor to float rounding at large drags.
//
// Sleep: a body at rest for 0.5 s (slower than 0.01 u/s and 0.01 rad/s) falls
// asleep and costs nothing per step until it is touched, pushed, given a
// velocity or moved by code; asleep it keeps its contacts, so a trigger still
// sees a body that rests inside it (PhysicsWorld::SetSleepAtRest turns this
// off). Sleep() parks a body at once, until it is touched, pushed or moved.
//
// Velocity survives deactivation: a pooled object shown again moves on as it
// was, unless the game resets it.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"

namespace sph {

struct PhysicsBody;
class PhysicsWorld;

enum class ForceMode {
  FORCE,            // newtons, spread over the next step
  ACCELERATION,     // like FORCE, ignoring mass
  IMPULSE,          // newton-seconds, applied at once
  VELOCITY_CHANGE,  // like IMPULSE, ignoring mass
};

// Freeze flags for Rigidbody::SetConstraints; combine with |.
namespace RigidbodyConstraints {
inline constexpr uint32_t NONE = 0;
inline constexpr uint32_t FREEZE_POSITION_X = 1u << 1;
inline constexpr uint32_t FREEZE_POSITION_Y = 1u << 2;
inline constexpr uint32_t FREEZE_POSITION_Z = 1u << 3;
inline constexpr uint32_t FREEZE_ROTATION_X = 1u << 4;
inline constexpr uint32_t FREEZE_ROTATION_Y = 1u << 5;
inline constexpr uint32_t FREEZE_ROTATION_Z = 1u << 6;
inline constexpr uint32_t FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z;
inline constexpr uint32_t FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z;
inline constexpr uint32_t FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float kg);  // values not above 0 are refused with an error line
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  float drag() const { return drag_; }
  void SetDrag(float drag);  // negative values clamp to 0
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t flags);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);  // ignored on a kinematic body
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::FORCE);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::FORCE);

  // The body's simulated pose (the transform's pose until the first step).
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Puts the body at the pose for the next step; the transform follows after
  // that step. A kinematic body sweeps there and pushes what is in the way.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  uint32_t constraints_ = RigidbodyConstraints::NONE;
  // Motion kept while the body is not in a world (inactive object, or built
  // later in this frame); the world copies it into a fresh Bullet body.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingTorque_{0.0f};
  glm::vec3 pendingTorqueAcceleration_{0.0f};  // rad/s^2, for the next step
  glm::vec3 pendingTorqueImpulse_{0.0f};
  PhysicsBody* body_ = nullptr;  // set while enabled and active
};

}  // namespace sph
