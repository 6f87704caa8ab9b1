/*
 * Keeps the local pose as the stored truth and derives the world matrix and rotation from it on
 * demand. World setters convert their value through the parent into a local one; a changed local
 * pose is followed by MarkChanged, which flags the whole subtree, and the next world read
 * refreshes the cache through the parent chain. Sibling order lives in the parent's child list or,
 * for a root, in the scene's root list, and SetParent leaves the relinking to the owner's
 * Reparent.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace sph {
namespace {

// One counter serves all transforms, so a later change has a larger stamp than an earlier one,
// whichever transform it hit.
uint64_t g_changeCounter = 0;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360 in float, which would fall outside the
  // range [0, 360).
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
  glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  // The rightmost factor acts first, which gives the order z, x, y. QuatToEuler reads its angles
  // off the same product, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // R = Ry * Rx * Rz; m[col][row] in glm.
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];  // row 1, col 2
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  // asin yields only -90 to 90 degrees, so angles may come back in another form of the same
  // rotation: (100, 0, 0) returns as about (80, 180, 180).
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 or -90 the cosine of the pitch nears zero, and with it both arguments of
  // each atan2 below. Yaw and roll then turn about the same axis: pitch 90, yaw 50, roll 20
  // returns as yaw 30, roll 0.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkChanged() {
  worldDirty_ = true;
  changeStamp_ = ++g_changeCounter;
  // The descent does not stop at a child that is already dirty, because its stamp must still rise
  // with each change.
  for (Transform* c : children_) c->MarkChanged();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  // Read from the right: scale first, then rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->LocalToWorldMatrix() * local;
    // World rotation is built from the quaternions alone, because the matrix also carries scale
    // and could not be read as a pure rotation.
    worldRotation_ = parent_->Rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Repeated products drift away from unit length through rounding, and the matrix conversion
  // expects a unit quaternion.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkChanged();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

// The reference points at the cache, whose contents change with a later refresh; copy the matrix
// to keep a snapshot.
const glm::mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
  if (parent_) {
    // The parent's inverse takes scale into account too: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
  } else {
    SetLocalPosition(p);
  }
}

glm::quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  if (parent_) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale_;
  // Scales are multiplied per axis without regard to rotation, so the result is only approximate
  // when a rotated child sits under an uneven scale.
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

void Transform::Rotate(const glm::vec3& euler, Space space) {
  glm::quat r = EulerToQuat(euler);
  if (space == Space::Self) {
    // A factor on the right turns about the transform's own axes; one on the left, as in the other
    // branch, turns about the world axes.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Rotate(const glm::vec3& axis, float angle, Space space) {
  glm::quat r = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  if (space == Space::Self) {
    // Only the rotation is applied to the delta, so its length counts in world units even under a
    // scaled parent.
    SetPosition(Position() + TransformDirection(delta));
  } else {
    SetPosition(Position() + delta);
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - Position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 up = worldUp;
  // With up almost parallel to the view direction the cross product below would nearly vanish and
  // give no usable right axis.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Columns are the world images of right, up, forward.
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  SetRotation(glm::quat_cast(m));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(Rotation()) * d;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->SceneRoots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->SceneRoots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index is clamped after the removal and counts places in the shortened list: moving A to 2
  // in A, B, C, D gives B, C, A, D.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : owner_->SceneRoots();
  // The size is one past the last valid place once this transform is taken out; SetSiblingIndex
  // clamps it to the end.
  SetSiblingIndex(static_cast<int>(list.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b" finds the same as "a/b", and an empty path returns this
    // transform itself.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first child with the name is taken and there is no backtracking: if two children share
    // it, the rest of the path is searched only under the first.
    for (Transform* c : cur->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a second child of that name.
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before relinking, since afterwards it would be derived from the
  // new parent.
  glm::vec3 wp = Position();
  glm::quat wr = Rotation();
  glm::vec3 ws = LossyScale();
  owner_->Reparent(parent ? parent->owner_ : nullptr);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(wp, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
      glm::vec3 ps = parent_->LossyScale();
      // Dividing by the parent's scale keeps the world size: 6 under a parent of 2 becomes 3. An
      // axis where the parent's scale is 0 takes the world value instead.
      localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local pose is kept, because the same local values give another world pose
  // under a new parent.
  MarkChanged();
}

}  // namespace sph
