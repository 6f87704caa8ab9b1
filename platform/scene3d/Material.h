#pragma once
// How a surface looks, kept as data: the front end draws it, headless runs
// only record it. Game code changes a renderer's materials directly ("set the
// main texture of the first material": renderer->materials[0].mainTexture).
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace sph {

struct Material {
  glm::vec4 color{1.0f};           // linear RGBA multiplier of the texture, 0..1
  std::string mainTexture;         // texture name; empty draws the plain colour
  std::optional<int> numberLabel;  // value printed on the surface (balls and cubes: 2 … 2048)
  glm::vec3 emission{0.0f};        // light the surface gives off, linear RGB; black for none
};

}  // namespace sph
