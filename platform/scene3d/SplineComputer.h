#pragma once
// The component that holds a path on a scene object: its points, in the
// object's local space, and whether the path closes into a loop. Followers
// and path-aligned decorations attach to it and read it in world space, so a
// course map can be built anywhere and moved as a whole.
//
// World queries use the local curve carried through the object's matrix,
// cached until the object moves or the points change; distances are in
// world units.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/scene3d/Spline.h"

namespace sph {

class SplineComputer : public Component {
 public:
  SplineComputer() = default;
  explicit SplineComputer(std::vector<glm::vec3> localPoints, bool closed = false);

  void SetPoints(std::vector<glm::vec3> localPoints, bool closed);
  void SetPoints(std::vector<glm::vec3> localPoints) { SetPoints(std::move(localPoints), isClosed()); }
  void SetClosed(bool closed);
  bool isClosed() const { return local_.closed(); }
  // The points as kept (duplicates merged), local space.
  const std::vector<glm::vec3>& Points() const { return local_.Points(); }
  int PointCount() const { return static_cast<int>(local_.Points().size()); }

  const Spline& LocalSpline() const { return local_; }
  // Changes whenever the points or closing change (the pose has the
  // transform's change stamp): a cache of world queries keys on both.
  uint64_t PointsRevision() const { return pointsRevision_; }
  const Spline& WorldSpline() const;

  // ---- world-space shortcuts ----
  float Length() const { return WorldSpline().Length(); }
  SplineSample Evaluate(float distance) const { return WorldSpline().Sample(distance); }
  SplineSample Evaluate(float distance, EndOfPath end) const { return WorldSpline().Sample(distance, end); }
  SplineSample EvaluatePercent(double percent) const { return WorldSpline().SampleAtPercent(percent); }
  glm::quat RotationAtDistance(float distance, EndOfPath end) const {
    return WorldSpline().RotationAtDistance(distance, end);
  }
  // Distance along the path of the point nearest to a world position.
  float Project(const glm::vec3& worldPoint) const { return WorldSpline().ClosestDistance(worldPoint); }

 private:
  Spline local_;
  uint64_t pointsRevision_ = 1;
  mutable Spline world_;
  mutable uint64_t worldPointsRevision_ = 0;
  mutable uint64_t worldPoseStamp_ = 0;
};

}  // namespace sph
