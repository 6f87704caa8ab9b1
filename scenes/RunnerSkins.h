#pragma once
// The runner's skins as the scene names them: the road surfaces (texture
// names the front end paints as road patterns, also the shop's preview
// sprites) and the preview sprites of the two scene styles.
#include <string>
#include <vector>

struct RunnerSkins {
  static inline const std::vector<std::string> ROAD_SURFACES = {
      "road_asphalt", "road_grass", "road_sand", "road_ice", "road_neon", "road_brick"};
  static inline const std::vector<std::string> SCENE_STYLES = {"scene_water", "scene_buildings"};
};
