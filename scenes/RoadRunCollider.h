#pragma once
// Road cubes laid end to end get one collision box per straight run instead
// of one box each: a ball rolling over the seams between separate boxes is
// thrown up at every seam. Put this on every road cube; when the cubes of a
// group start, the first one groups its siblings into runs (same heading,
// same line, no gap between neighbours) and gives each run one static box,
// held by the run's first cube.
#include "platform/Component.h"

class RoadRunCollider : public sph::Component {
 public:
  static constexpr float CUBE_LENGTH = 14.75f;  // along the cube's forward axis, scene units
  static constexpr float CUBE_WIDTH = 16.0f;
  static constexpr float CUBE_HEIGHT = 3.2f;
  static constexpr float JOIN_TOLERANCE = 0.05f;  // largest seam still counted as touching

  void Start() override;
};
