#include "frontend/DigitAtlas.h"

#include <algorithm>
#include <optional>
#include <string>

namespace sph {

const DigitAtlas::Face* DigitAtlas::At(int pixelSize) {
  if (const auto it = faces_.find(pixelSize); it != faces_.end()) return &it->second;
  Face face;
  face.pixelSize = pixelSize;
  const int pad = TextAtlas::PADDING;
  for (size_t g = 0; g < GLYPHS.size(); ++g) {
    const RgbaImage image = source_(GLYPHS.substr(g, 1), pixelSize);
    if (image.width <= 0 || image.height <= 0) continue;  // no font: a face without ink
    face.lineHeight = std::max(face.lineHeight, image.height);
    Glyph& glyph = face.glyphs[g];
    glyph.advance = image.width;
    // Only the inked texels are kept: most of a glyph's line box is air.
    glm::ivec2 lo(image.width, image.height), hi(-1, -1);
    const auto alpha = [&](int x, int y) {
      return image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
    };
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (alpha(x, y)) {
          lo = glm::min(lo, glm::ivec2(x, y));
          hi = glm::max(hi, glm::ivec2(x, y));
        }
    if (hi.x < lo.x) continue;
    const glm::ivec2 extent = hi - lo + 1;
    const std::optional<TextAtlas::Slot> slot =
        packer_.Place(std::to_string(pixelSize) + ':' + GLYPHS[g], extent, lo, {image.width, image.height});
    if (!slot) return nullptr;  // full: the caller starts afresh
    glyph.origin = slot->origin;
    glyph.extent = extent;
    glyph.ink = lo;
    // The inked part inside a clear border, so nothing of an earlier glyph
    // that lay there shows at the part's edge.
    Upload up;
    up.origin = slot->origin - pad;
    up.extent = extent + 2 * pad;
    up.coverage.assign(static_cast<size_t>(up.extent.x) * static_cast<size_t>(up.extent.y), 0);
    for (int y = 0; y < extent.y; ++y)
      for (int x = 0; x < extent.x; ++x)
        up.coverage[static_cast<size_t>(y + pad) * static_cast<size_t>(up.extent.x) + static_cast<size_t>(x + pad)] =
            alpha(x + lo.x, y + lo.y);
    uploads_.push_back(std::move(up));
  }
  return &faces_.emplace(pixelSize, face).first->second;
}

void DigitAtlas::Reset() {
  packer_.Reset();
  faces_.clear();
  uploads_.clear();
}

void DigitAtlas::Layout(int value, const Face& face, glm::vec2 centre, std::vector<Quad>& out) {
  const std::string text = std::to_string(value);
  int width = 0;
  for (char c : text) width += face.glyphs[GLYPHS.find(c)].advance;
  const glm::vec2 lo = glm::round(centre - glm::vec2(static_cast<float>(width), static_cast<float>(face.lineHeight)) * 0.5f);
  float pen = lo.x;
  for (char c : text) {
    const Glyph& g = face.glyphs[GLYPHS.find(c)];
    if (g.extent.x > 0) {
      // Atlas rows run down from the line box's top; pixels run up.
      const glm::vec2 size(g.extent);
      out.push_back({{pen + static_cast<float>(g.ink.x), lo.y + static_cast<float>(face.lineHeight - g.ink.y) - size.y},
                     size, g.origin});
    }
    pen += static_cast<float>(g.advance);
  }
}

}  // namespace sph
