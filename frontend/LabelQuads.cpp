/*
 * Projects each label, rounds its height to whole pixels and lays out its digits from the atlas
 * face of that height. If a face is refused, the atlas is reset and all labels are built again.
 */
#include "frontend/LabelQuads.h"

#include <algorithm>
#include <cmath>

#include "frontend/ScreenPoint.h"

namespace sph {

// For 40 pixels, 40 / 16 = 2.5 rounds to 3; up to 23 pixels give 1.
float LabelQuads::Drop(int pixels) { return std::max(1.0f, std::round(static_cast<float>(pixels) / 16.0f)); }

void LabelQuads::Build(const DrawList& list, glm::vec2 viewport, DigitAtlas& atlas, std::vector<LabelQuad>& out) {
  std::vector<DigitAtlas::Quad> glyphs;
  // False when the atlas filled up before every label found its glyphs.
  const auto build = [&](bool lastTry) {
    // The second try must drop the first one's quads, whose texels belong to the atlas before its
    // reset.
    out.clear();
    ScreenPoint p;
    for (const DrawLabel& label : list.labels) {
      if (!ScreenPoint::Of(list.camera, label.position, viewport, p)) continue;
      const long pixels = std::lround(label.size * p.scale);
      if (pixels < MIN_LABEL_PIXELS) continue;
      const int px = static_cast<int>(std::min<long>(pixels, MAX_LABEL_PIXELS));
      const DigitAtlas::Face* face = atlas.At(px);
      if (!face) {
        if (!lastTry) return false;
        continue;
      }
      glyphs.clear();
      DigitAtlas::Layout(label.value, *face, p.pixel, glyphs);
      for (const DigitAtlas::Quad& g : glyphs) out.push_back({g.lo, g.size, g.atlas, p.depth, Drop(px), label.colour});
    }
    return true;
  };
  if (build(false)) return;
  atlas.Reset();
  build(true);
}

}  // namespace sph
