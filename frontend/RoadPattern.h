#pragma once
// Road surfaces have no image files: a material's main texture name picks a
// procedural pattern the lit shader paints in world space (so a road of many
// cubes reads as one surface). Words in the name choose the kind ("stripe",
// "check", "asphalt" / "road"); other names take a kind from a hash of the
// name. The hash also sets the size and contrast, so each name is its own
// steady variant.
#include <string_view>

namespace sph {

enum class RoadPatternKind { NONE = 0, STRIPES = 1, CHECKER = 2, ASPHALT = 3 };

struct RoadPattern {
  RoadPatternKind kind = RoadPatternKind::NONE;
  float period = 1.0f;    // world units per stripe pair, checker square pair or speckle cell ×8
  float contrast = 0.0f;  // 0..1: how far the dark parts fall below the colour

  // NONE for an empty name.
  static RoadPattern For(std::string_view textureName);
};

}  // namespace sph
