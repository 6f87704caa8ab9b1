#pragma once
// Places the lines of a label inside its rectangle, in pixels, the way the
// label's alignment asks: lines break only at '\n', each line is aligned on
// its own, and the block of lines sits at the top, middle or bottom. Uses
// whatever measures it is given, so it runs without a font in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/TextAnchor.h"

namespace sph {

// The measures a layout needs from a font at a pixel size.
struct TextMetrics {
  std::function<glm::ivec2(std::string_view line, int pixelSize)> measure;  // one line's box
  std::function<int(int pixelSize)> lineSkip;                               // baseline to baseline
};

struct TextLine {
  std::string text;
  glm::vec2 origin{0.0f};  // lower-left of the line's box from the rectangle's lower-left, pixels
  glm::ivec2 size{0};      // the measured box
};

class TextLayout {
 public:
  // `box` is the rectangle's size in pixels; lines may overflow it (labels
  // do not clip). Empty lines take their height but produce no entry.
  static std::vector<TextLine> Lay(std::string_view text, glm::vec2 box, int pixelSize, float lineSpacing,
                                   TextAnchor alignment, const TextMetrics& metrics);
};

}  // namespace sph
