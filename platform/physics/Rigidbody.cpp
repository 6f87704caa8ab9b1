/*
 * Passes settings, velocities and forces to Bullet while Live() finds a body that carries this
 * component's motion, and keeps motion in velocity_, angularVelocity_ and the pending fields while
 * it finds none. OnEnable joins the physics world; OnDisable saves the velocities and leaves it.
 * Mass, gravity and constraint changes are applied to the existing body, while layer and kinematic
 * changes mark it for rebuilding. MovePosition and MoveRotation leave requests on the body for the
 * next step.
 */
#include "platform/physics/Rigidbody.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace sph {
namespace {

// The Bullet body that carries this Rigidbody's motion now, or nullptr while
// there is none (inactive object, or not built yet this frame). A body about
// to be rebuilt with the other kinematic setting does not count.
btRigidBody* Live(const Rigidbody* rb, const PhysicsBody* body) {
  if (!body || body->rigidbody != rb || !body->main) return nullptr;
  if (body->dirty && body->kinematic != rb->isKinematic()) return nullptr;
  return body->main->object.get();
}

}  // namespace

void Rigidbody::OnEnable() { PhysicsWorld::Of(*gameObject()->engine()).Join(this, body_); }

void Rigidbody::OnDisable() {
  if (!body_) return;
  // Must run before Leave, since Live() needs body_. A kinematic body gets its velocity from its
  // moves, so that is not kept.
  if (btRigidBody* m = Live(this, body_); m && !isKinematic_) {
    velocity_ = ToGlm(m->getLinearVelocity());
    angularVelocity_ = ToGlm(m->getAngularVelocity());
  }
  // Forces and torques still waiting are dropped here, but an impulse already added to velocity_
  // survives deactivation.
  pendingForce_ = pendingTorque_ = pendingTorqueAcceleration_ = pendingTorqueImpulse_ = glm::vec3(0.0f);
  body_->world->Leave(this, body_);
}

void Rigidbody::OnLayerChanged() {
  if (body_) body_->world->MarkDirty(body_);
}

void Rigidbody::SetMass(float kg) {
  // Written as a negation so that NaN, for which the comparison is false, is refused along with
  // zero and negative values.
  if (!(kg > 0.0f)) {
    Log::Error("Rigidbody.mass of '" + name() + "' must be greater than 0 (got " + std::to_string(kg) + ")");
    return;
  }
  mass_ = kg;
  if (body_) body_->world->ApplyRigidbody(*body_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  if (kinematic) {
    // Code moves it from now on; it starts again from rest when released.
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    // isKinematic_ still holds the old value here; changing it first could make Live() pass over a
    // body already marked dirty.
    if (btRigidBody* m = Live(this, body_)) {
      m->setLinearVelocity(btVector3(0, 0, 0));
      m->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  isKinematic_ = kinematic;
  if (body_) body_->world->MarkDirty(body_);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (body_) body_->world->ApplyRigidbody(*body_);
}

// NaN becomes 0 as well, because the comparison is false for it.
void Rigidbody::SetDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag > 0.0f ? drag : 0.0f; }

void Rigidbody::SetConstraints(uint32_t flags) {
  constraints_ = flags;
  if (body_) body_->world->ApplyRigidbody(*body_);
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* m = Live(this, body_)) return ToGlm(m->getLinearVelocity());
  return velocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* m = Live(this, body_)) return ToGlm(m->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::WakeUp() {
  if (!body_) return;
  // Cleared even when there is no live body, so it also cancels a Sleep() made before the body was
  // built.
  body_->sleepRequested = false;
  if (btRigidBody* m = Live(this, body_); m && !isKinematic_) WakeBody(m);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (isKinematic_) return;
  velocity_ = v;
  if (btRigidBody* m = Live(this, body_)) {
    // The factor removes motion on frozen axes: with a linear factor of (1, 0, 1), a v of (3, 5,
    // 0) reaches Bullet as (3, 0, 0).
    m->setLinearVelocity(ToBt(v) * m->getLinearFactor());
    WakeUp();
  }
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (isKinematic_) return;
  angularVelocity_ = w;
  pendingTorqueImpulse_ = glm::vec3(0.0f);  // set, not added to
  if (btRigidBody* m = Live(this, body_)) {
    m->setAngularVelocity(ToBt(w) * m->getAngularFactor());
    WakeUp();
  }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (isKinematic_) return;
  if (btRigidBody* m = Live(this, body_)) {
    switch (mode) {
      case ForceMode::FORCE: m->applyCentralForce(ToBt(f)); break;
      // Bullet divides by the mass again: an acceleration of 3 on a 2 kg body is passed as 6 N and
      // comes out as 3.
      case ForceMode::ACCELERATION: m->applyCentralForce(ToBt(f * mass_)); break;
      case ForceMode::IMPULSE: m->applyCentralImpulse(ToBt(f)); break;
      case ForceMode::VELOCITY_CHANGE: m->applyCentralImpulse(ToBt(f * mass_)); break;
    }
    // Bullet does not integrate a sleeping body, so without this the push would have no effect.
    WakeUp();
    return;
  }
  // Not in the world yet: an impulse changes the kept velocity now, a force
  // waits for the next step. Freeze flags apply when the body is built.
  switch (mode) {
    case ForceMode::FORCE: pendingForce_ += f; break;
    // Uses the mass at the time of the call; a later SetMass does not rescale what is already
    // waiting.
    case ForceMode::ACCELERATION: pendingForce_ += f * mass_; break;
    case ForceMode::IMPULSE: velocity_ += f / mass_; break;
    case ForceMode::VELOCITY_CHANGE: velocity_ += f; break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* m = Live(this, body_);
  if (!m) {
    // Inertia is known once the body is built; those that need it wait.
    switch (mode) {
      case ForceMode::FORCE: pendingTorque_ += t; break;
      case ForceMode::ACCELERATION: pendingTorqueAcceleration_ += t; break;
      case ForceMode::IMPULSE: pendingTorqueImpulse_ += t; break;
      // A change of angular velocity does not depend on inertia, so it needs no wait.
      case ForceMode::VELOCITY_CHANGE: angularVelocity_ += t; break;
    }
    return;
  }
  switch (mode) {
    case ForceMode::FORCE: m->applyTorque(ToBt(t)); break;
    case ForceMode::ACCELERATION: m->applyTorque(TorqueForAngularAcceleration(*m, ToBt(t))); break;
    case ForceMode::IMPULSE: m->applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::VELOCITY_CHANGE:
      // Set directly, because a torque impulse would be scaled by the inverse inertia. Only the
      // added part is multiplied by the factor.
      m->setAngularVelocity(m->getAngularVelocity() + ToBt(t) * m->getAngularFactor());
      break;
  }
  WakeUp();
}

glm::vec3 Rigidbody::position() const {
  if (btRigidBody* m = Live(this, body_)) return ToGlm(m->getWorldTransform().getOrigin());
  return transform()->Position();
}

glm::quat Rigidbody::rotation() const {
  if (btRigidBody* m = Live(this, body_)) return ToGlm(m->getWorldTransform().getRotation());
  return transform()->Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (!body_) {
    transform()->SetPosition(p);
    return;
  }
  // Only a request: position() keeps its old answer until a step carries it out, and a second call
  // before then replaces the first.
  body_->hasMovePosition = true;
  body_->movePosition = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (!body_) {
    transform()->SetRotation(q);
    return;
  }
  body_->hasMoveRotation = true;
  body_->moveRotation = glm::normalize(q);
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  velocity_ = angularVelocity_ = glm::vec3(0.0f);
  // Remembered on the body, so the request holds even when there is no live Bullet body to put to
  // sleep yet.
  body_->sleepRequested = true;
  if (btRigidBody* m = Live(this, body_)) {
    m->setLinearVelocity(btVector3(0, 0, 0));
    m->setAngularVelocity(btVector3(0, 0, 0));
    // The forced form sets the state even on a body whose deactivation is disabled, where
    // setActivationState would leave it alone.
    m->forceActivationState(ISLAND_SLEEPING);
  }
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* m = Live(this, body_);
  // False without a live body, even if Sleep() has already been requested.
  return m && m->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace sph
