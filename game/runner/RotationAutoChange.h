#pragma once
// Lines up the children of a decoration row with a path: each child faces
// along the path at the distance of its own z (the path loops past its end),
// tilted 35 degrees about x.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class SplineComputer;
}

class RotationAutoChange : public sph::Component {
 public:
  static constexpr float TILT_DEGREES = 35.0f;

  sph::Ref<sph::SplineComputer> pathCreator;

  void Start() override;
};
