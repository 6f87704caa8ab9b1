/*
 * Splits a label at newlines, works out the height of the whole block, then hangs the lines down
 * from its top. Heights count upwards from the rectangle's bottom, so with a positive skip later
 * lines get smaller y values.
 */
#include "frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace sph {

std::vector<TextLine> TextLayout::Lay(std::string_view text, glm::vec2 box, int pixelSize, float lineSpacing,
                                      TextAnchor alignment, const TextMetrics& metrics) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  if (!std::isfinite(lineSpacing)) lineSpacing = 1.0f;
  const float skip = static_cast<float>(metrics.lineSkip(pixelSize)) * lineSpacing;
  const float lineHeight = static_cast<float>(metrics.measure("", pixelSize).y);
  // The last line adds its own height instead of a skip: three lines with skip 20 and height 18
  // make 58.
  const float block = skip * static_cast<float>(lines.size() - 1) + lineHeight;
  // With a box 100 high, a block of 58 and a y fraction of 0.5, the top lands at 100 - 42 * 0.5 =
  // 79.
  const glm::vec2 anchor = AnchorFractionFromTopLeft(alignment);
  // Top of the block, measured up from the rectangle's bottom.
  const float top = box.y - (box.y - block) * anchor.y;

  std::vector<TextLine> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    TextLine line;
    line.text = std::string(lines[i]);
    line.size = metrics.measure(lines[i], pixelSize);
    const float lineTop = top - skip * static_cast<float>(i);
    // Whole pixels, so the line's texture maps one texel to one pixel.
    line.origin = {std::round((box.x - static_cast<float>(line.size.x)) * anchor.x),
                   std::round(lineTop - static_cast<float>(line.size.y))};
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace sph
