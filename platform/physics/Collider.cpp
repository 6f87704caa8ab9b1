/*
 * Turns collider settings into the scaled primitives that physics bodies are built from. Enabling
 * a collider joins it to a body in the engine's PhysicsWorld and disabling it leaves; in between,
 * each setter that alters a value calls Changed to mark that body dirty.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sph {

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(const glm::vec3& c) {
  center_ = c;
  Changed();
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::Changed() {
  // A collider without a body has nothing to rebuild, so setters may be called before it is
  // enabled.
  if (body_) body_->world->MarkDirty(body_);
}

void Collider::OnEnable() { PhysicsWorld::Of(*gameObject()->engine()).Join(this, body_); }

void Collider::OnDisable() {
  if (body_) body_->world->Leave(this, body_);
}

void Collider::OnLayerChanged() { Changed(); }

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  Changed();
}

void SphereCollider::Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const {
  ShapePiece p;
  p.kind = ShapePiece::Kind::SPHERE;
  p.center = center() * scale;
  // The absolute values keep a mirrored scale from giving a negative radius: 0.5 at scale (1, -3,
  // 2) becomes 1.5.
  p.radius = std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  out.push_back(p);
}

void BoxCollider::SetSize(const glm::vec3& s) {
  size_ = s;
  Changed();
}

void BoxCollider::Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const {
  ShapePiece p;
  p.kind = ShapePiece::Kind::BOX;
  p.center = center() * scale;
  // An edge of 2 at scale -3 gives a half extent of 3.
  p.halfExtents = glm::abs(size_ * scale) * 0.5f;
  out.push_back(p);
}

void CompoundBoxCollider::SetBoxes(std::vector<Box> boxes) {
  boxes_ = std::move(boxes);
  Changed();
}

void CompoundBoxCollider::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
  boxes_.push_back({center, size, rotation});
  Changed();
}

void CompoundBoxCollider::Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const {
  for (const Box& b : boxes_) {
    ShapePiece p;
    p.kind = ShapePiece::Kind::BOX;
    // Both offsets are summed before scaling: 1 and 2 at scale 2 give 6.
    p.center = (center() + b.center) * scale;
    p.rotation = b.rotation;
    p.halfExtents = glm::abs(b.size * scale) * 0.5f;
    out.push_back(p);
  }
}

}  // namespace sph
