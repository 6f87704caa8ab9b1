#pragma once
// Sprites have no pictures in this build: a sprite name becomes a procedural
// shape and a base colour. Words in the name pick the shape ("circle",
// "dot", "ring", "round", "button", "diamond", …) and known colour words
// the colour; any other name gets a steady colour from a hash of the name,
// so the same sprite always looks the same and two sprites usually differ.
#include <string_view>

#include <glm/glm.hpp>

#include "frontend/UiDrawList.h"

namespace sph {

struct UiSpriteLook {
  UiShape shape = UiShape::RECT;
  glm::vec4 colour{1.0f};
};

class UiSprite {
 public:
  // An empty name is a plain white rectangle (the graphic's colour shows as is).
  static UiSpriteLook For(std::string_view spriteName);
  // The colour an image is drawn with before the control's tint: its own
  // colour, or the sprite's colour when the scene left the image white.
  static glm::vec4 BaseColour(const UiSpriteLook& look, glm::vec4 graphicColour);
};

}  // namespace sph
