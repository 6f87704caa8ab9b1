#pragma once
// Position, rotation and scale of a GameObject within the hierarchy.
//
// Axes: +x right, +y up, +z forward (the ball rolls along +z). Angles are in
// degrees; Euler angles apply z, then x, then y (roll, pitch, yaw), so a yaw of
// +90 turns forward (0,0,1) into right (1,0,0). Lengths are scene units.
// World values are derived from the parent chain and cached; every change
// bumps a change stamp on the transform and all its descendants, which the
// physics layer reads to tell a move by code from its own write-back.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sph {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // ---- local pose (relative to the parent) ----
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // ---- world pose ----
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 Right() const;
  glm::vec3 Up() const;
  glm::vec3 Forward() const;

  // Rotates by Euler angles (degrees) about the local or world axes.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float angleDegrees, Space space = Space::Self);
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns the forward axis toward a world point.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // ---- hierarchy ----
  Transform* Parent() const { return parent_; }
  // Moves this transform under `parent` (nullptr: to the scene root), last
  // among its siblings. With worldPositionStays the world pose is kept;
  // otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  // A direct child by name, or a path of names ("Panel/yesBtn"). Finds
  // inactive children as well. nullptr when absent.
  Transform* Find(std::string_view path) const;
  // Depth-first search of all descendants by name.
  Transform* FindDeep(std::string_view name) const;

  // Increases whenever this transform's world pose may have changed.
  uint64_t ChangeStamp() const { return changeStamp_; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkChanged();
  void UpdateWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable bool worldDirty_ = true;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t changeStamp_ = 0;
};

// Euler helpers shared with the physics and camera code (degrees, z-x-y order).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)

}  // namespace sph
