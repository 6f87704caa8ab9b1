#pragma once
// Road surfaces have no image files: a material's main texture name picks a
// procedural pattern the lit shader paints in world space (so a road of many
// cubes reads as one surface) and, for the game's own surfaces, the colour
// it is painted in. The six surfaces of the shop ("road_asphalt",
// "road_grass", "road_sand", "road_ice", "road_neon", "road_brick") each have
// their own kind, size, contrast and colour. For other names, words choose
// the kind ("stripe", "check", "asphalt" / "road") and a hash of the name
// sets the size and contrast, so each name is its own steady variant that
// keeps the material's colour.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace sph {

enum class RoadPatternKind { NONE = 0, STRIPES = 1, CHECKER = 2, ASPHALT = 3 };

struct RoadPattern {
  RoadPatternKind kind = RoadPatternKind::NONE;
  float period = 1.0f;    // world units per stripe pair, checker square pair or speckle cell ×8
  float contrast = 0.0f;  // 0..1: how far the dark parts fall below the colour
  std::optional<glm::vec3> colour;  // linear RGB painted instead of the material's colour

  // NONE for an empty name.
  static RoadPattern For(std::string_view textureName);
};

}  // namespace sph
