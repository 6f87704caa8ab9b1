#pragma once
// A frame's number labels as digit quads for the label pass: each label is
// projected into the viewport and drawn as many pixels tall as its size in
// world units spans there (whole pixels, as the font engine renders them),
// its line centred on the projected point and facing the camera, at that
// point's depth so whatever is in front of the label hides it. A soft dark
// copy lies under each, `drop` pixels right and down. No GL.
#include <vector>

#include <glm/glm.hpp>

#include "frontend/DigitAtlas.h"
#include "frontend/DrawList.h"
#include "frontend/TextMeasure.h"

namespace sph {

struct LabelQuad {
  glm::vec2 lo{0.0f}, size{0.0f};  // pixels (y up) of one glyph's inked part
  glm::ivec2 atlas{0};             // texel of that part's top-left corner
  float depth = 0.0f;              // normalised device depth of the label
  float drop = 1.0f;               // pixels
  glm::vec4 colour{1.0f};
};

class LabelQuads {
 public:
  static constexpr int MIN_LABEL_PIXELS = 7;  // smaller labels are unreadable; skipped
  static constexpr int MAX_LABEL_PIXELS = TextMeasure::MAX_SIZE;  // the font engine renders no bigger
  static constexpr float SHADE_ALPHA = 0.45f;  // of the dark copy under a label

  // The shade's offset for a label `pixels` tall: a sixteenth, at least one pixel.
  static float Drop(int pixels);
  // Replaces `out` with the quads of `list`'s labels for a `viewport`-sized
  // view, in the labels' order. When the atlas fills up it is started
  // afresh once; a label that still finds no room is left out.
  static void Build(const DrawList& list, glm::vec2 viewport, DigitAtlas& atlas, std::vector<LabelQuad>& out);
};

}  // namespace sph
