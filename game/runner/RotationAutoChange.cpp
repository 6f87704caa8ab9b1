/*
 * Turns each child once, at the start, to the heading of the path; later changes to the path or
 * the row have no effect.
 */
#include "runner/RotationAutoChange.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/scene3d/SplineComputer.h"

namespace {

std::string Angles(const glm::vec3& a) {
  return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + ")";
}

}  // namespace

void RotationAutoChange::Start() {
  const sph::SplineComputer* path = pathCreator.Get();
  if (!path) {
    sph::Log::Error("RotationAutoChange: \"" + name() + "\" has no path");
    return;
  }
  for (sph::Transform* child : transform()->Children()) {
    // The child's world z serves directly as the distance along the path. Only the yaw is kept
    // from the path's rotation; pitch is the fixed tilt and roll is zero.
    const glm::vec3 angles =
        sph::QuatToEuler(path->RotationAtDistance(child->Position().z, sph::EndOfPath::LOOP));
    sph::Log::Info("原生角度" + Angles(angles));
    sph::Log::Info("tag:" + child->gameObject()->tag());
    child->SetEulerAngles(glm::vec3(TILT_DEGREES, angles.y, 0.0f));
  }
}
