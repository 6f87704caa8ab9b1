#pragma once
// What the interface draws in one frame, gathered from the canvases without
// touching GL, in painting order (first item at the bottom). Positions are
// window pixels, origin bottom-left, the same space as the game's screen
// positions, so a rotated or scaled node is just four corners.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sph {

class Camera;

// The procedural pictures that stand in for sprites. PILL is a rectangle
// with fully round ends; NONE draws no backdrop (an icon on its own).
enum class UiShape { RECT, ROUNDED, CIRCLE, RING, DIAMOND, PILL, NONE };

// How a FILLED image shows its fraction (the ui model's fill methods).
enum class UiFill { NONE, HORIZONTAL, VERTICAL, RADIAL };

struct UiItem {
  enum class Kind { QUAD, TEXT };
  Kind kind = Kind::QUAD;
  // Lower-left, upper-left, upper-right, lower-right, window pixels.
  glm::vec2 corners[4]{};
  glm::vec4 colour{1.0f};  // straight alpha; fading groups already multiplied in
  // Vertical gradient: `colour` at the top edge down to `bottomColour`.
  bool gradient = false;
  glm::vec4 bottomColour{1.0f};
  UiShape shape = UiShape::RECT;
  float cornerRadius = -1.0f;  // ROUNDED, window pixels; < 0 picks one from the size
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;  // window pixels, inside the shape's edge
  float softness = 1.0f;      // width of the soft edge, window pixels (blurred shadows are wide)
  float inset = 0.0f;         // the shape lies this far inside the quad (room for the blur)
  UiFill fill = UiFill::NONE;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Text items: one line, drawn from a texture of `text` at `pixelSize`,
  // in the text face or the icon font.
  enum class Font { TEXT, ICON };
  Font font = Font::TEXT;
  // A drop shadow of the glyphs (and their outline), drawn in the same quad.
  glm::vec4 textShadow{0.0f};
  glm::vec2 textShadowOffset{0.0f};  // window pixels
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
  // A road pattern (RoadPatternKind, 0 for none) shading a quad's fill, the
  // road's own pattern over a patch of road `patternSpan` world units wide.
  int pattern = 0;
  float patternPeriod = 1.0f;    // world units
  float patternContrast = 0.0f;  // 0..1
  float patternSpan = 1.0f;      // world units across the quad

  glm::vec2 Size() const { return {glm::distance(corners[0], corners[3]), glm::distance(corners[0], corners[1])}; }
  bool operator==(const UiItem&) const = default;
};

// A live picture of the scene (a SceneImage) in the interface: the 3D view
// of `camera` fills the rectangle min..max (window pixels), drawn after the
// first `at` items and before the rest, within the clip when `clipped`.
struct UiScenePort {
  size_t at = 0;
  glm::vec2 min{0.0f}, max{0.0f};
  bool clipped = false;
  glm::vec2 clipMin{0.0f}, clipMax{0.0f};
  const Camera* camera = nullptr;  // what it shows is compared through the view's own list
  bool operator==(const UiScenePort&) const = default;
};

struct UiDrawList {
  std::vector<UiItem> items;
  std::vector<UiScenePort> ports;  // in painting order
  void Clear() {
    items.clear();
    ports.clear();
  }
  // Equal lists draw the same pixels (every member takes part).
  bool operator==(const UiDrawList&) const = default;
};

}  // namespace sph
