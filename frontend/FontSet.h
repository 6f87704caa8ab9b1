#pragma once
// The four DejaVu Sans faces the interface draws with, and the icon font,
// each a measurer that keeps its sizes open. A missing text face falls back
// to the regular one; a missing icon font draws no icons.
#include <filesystem>

#include "frontend/IconFont.h"
#include "frontend/TextMeasure.h"

namespace sph {

class FontSet {
 public:
  static constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* ITALIC_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
  static constexpr const char* BOLD_ITALIC_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

  FontSet()
      : regular_(TextMeasure::DEFAULT_FONT),
        bold_(BOLD_FONT),
        italic_(ITALIC_FONT),
        boldItalic_(BOLD_ITALIC_FONT),
        icons_(IconFont::FONT) {}

  TextMeasure& regular() { return regular_; }
  TextMeasure& Get(bool bold, bool italic) {
    TextMeasure& face = bold ? (italic ? boldItalic_ : bold_) : (italic ? italic_ : regular_);
    return face.ok() ? face : regular_;
  }
  TextMeasure& icons() { return icons_; }

 private:
  TextMeasure regular_, bold_, italic_, boldItalic_, icons_;
};

}  // namespace sph
