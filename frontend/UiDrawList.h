#pragma once
// What the interface draws in one frame, gathered from the canvases without
// touching GL, in painting order (first item at the bottom). Positions are
// window pixels, origin bottom-left, the same space as the game's screen
// positions, so a rotated or scaled node is just four corners.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sph {

// The procedural pictures that stand in for sprites.
enum class UiShape { RECT, ROUNDED, CIRCLE, RING, DIAMOND };

// How a FILLED image shows its fraction (the ui model's fill methods).
enum class UiFill { NONE, HORIZONTAL, VERTICAL, RADIAL };

struct UiItem {
  enum class Kind { QUAD, TEXT };
  Kind kind = Kind::QUAD;
  // Lower-left, upper-left, upper-right, lower-right, window pixels.
  glm::vec2 corners[4]{};
  glm::vec4 colour{1.0f};  // straight alpha; fading groups already multiplied in
  UiShape shape = UiShape::RECT;
  UiFill fill = UiFill::NONE;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Text items: one line, drawn from a texture of `text` at `pixelSize`.
  std::string text;
  int pixelSize = 0;
  bool bold = false;
  bool italic = false;
  // Scissor from the RectMask2D nodes above, window pixels (min, max).
  bool clipped = false;
  // Scene things drawn as interface items (labels, particles) keep their
  // window depth (-1..1) and are hidden by meshes in front of them.
  bool depthTested = false;
  float depth = 0.0f;
  glm::vec2 clipMin{0.0f}, clipMax{0.0f};

  glm::vec2 Size() const { return {glm::distance(corners[0], corners[3]), glm::distance(corners[0], corners[1])}; }
};

struct UiDrawList {
  std::vector<UiItem> items;
  void Clear() { items.clear(); }
};

}  // namespace sph
