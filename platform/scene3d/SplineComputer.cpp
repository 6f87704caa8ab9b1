/*
 * Keeps a path in local space and derives its world copy on demand, rebuilding it when the points
 * revision or the transform's stamp differs from the cached one.
 */
#include "platform/scene3d/SplineComputer.h"

#include "platform/Transform.h"

namespace sph {

SplineComputer::SplineComputer(std::vector<glm::vec3> localPoints, bool closed) {
  // Needs no revision bump: the revision starts at 1 and the cached one at 0, so the first
  // WorldSpline call builds.
  local_.SetPoints(std::move(localPoints), closed);
}

void SplineComputer::SetPoints(std::vector<glm::vec3> localPoints, bool closed) {
  local_.SetPoints(std::move(localPoints), closed);
  ++pointsRevision_;
}

void SplineComputer::SetClosed(bool closed) {
  if (closed == local_.closed()) return;
  std::vector<glm::vec3> pts = local_.Points();
  SetPoints(std::move(pts), closed);
}

const Spline& SplineComputer::WorldSpline() const {
  const Transform* t = transform();
  uint64_t stamp = t ? t->ChangeStamp() : 0;
  if (worldPointsRevision_ != pointsRevision_ || worldPoseStamp_ != stamp) {
    world_ = t ? local_.Transformed(t->LocalToWorldMatrix()) : local_;
    worldPointsRevision_ = pointsRevision_;
    worldPoseStamp_ = stamp;
  }
  return world_;
}

}  // namespace sph
