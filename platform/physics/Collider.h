#pragma once
// Collision shapes. A collider on an object without a Rigidbody is a static
// body; with a Rigidbody on the same object it is part of that body. A trigger
// collider does not push anything: it only reports OnTriggerEnter/Exit.
//
// Sizes are in the object's local units and follow the transform's lossy
// scale: a sphere takes the largest absolute scale component (it stays a
// sphere), a box scales per axis. Colliders on children of a Rigidbody object
// are bodies of their own (static, or their own Rigidbody); they are not
// merged into the parent's body.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"

namespace sph {

struct PhysicsBody;
class PhysicsWorld;
class Rigidbody;

// One primitive of a collider, already scaled, in the object's frame.
struct ShapePiece {
  enum class Kind { SPHERE, BOX };
  Kind kind = Kind::BOX;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};  // BOX
  float radius = 0.5f;          // SPHERE
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, local units.
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c);
  // The Rigidbody this collider moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  // The primitives of this collider at the given lossy scale.
  virtual void Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 protected:
  Collider() = default;
  // A shape parameter changed: the body is rebuilt before the next step.
  void Changed();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsBody* body_ = nullptr;  // set while enabled and active
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  // Full edge lengths, local units.
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& s);
  void Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const override;

 private:
  glm::vec3 size_{1.0f};
};

// Several boxes as one collider, e.g. a straight run of road merged into one
// collision surface so a rolling ball does not bump on the seams.
class CompoundBoxCollider : public Collider {
 public:
  struct Box {
    glm::vec3 center{0.0f};  // relative to the collider's center
    glm::vec3 size{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const std::vector<Box>& boxes() const { return boxes_; }
  void SetBoxes(std::vector<Box> boxes);
  void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = {1.0f, 0.0f, 0.0f, 0.0f});
  void Pieces(const glm::vec3& scale, std::vector<ShapePiece>& out) const override;

 private:
  std::vector<Box> boxes_;
};

}  // namespace sph
