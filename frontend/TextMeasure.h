#pragma once
// Measures lines of UTF-8 text in a TrueType font at pixel sizes, for laying
// out labels before they are drawn. Needs no window or GL context.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/image/PngFile.h"
#include "frontend/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace sph {

class TextMeasure {
 public:
  static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int MIN_SIZE = 1;
  static constexpr int MAX_SIZE = 512;  // sizes are clamped to this range
  // Sizes kept open at once; the least recently used is closed past this
  // (labels on balls change size with distance, and each open size holds
  // a face and its glyph cache).
  static constexpr size_t MAX_OPEN_SIZES = 24;

  explicit TextMeasure(std::string fontPath = DEFAULT_FONT);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // False when the font cannot be loaded; `error()` says why. Measures are then 0.
  bool ok();
  const std::string& error() const { return error_; }

  // Width and height in pixels of one line (no wrapping). Empty text is 0
  // wide and one line high; bytes that are not valid UTF-8 measure as the
  // replacement glyph the label will show.
  glm::ivec2 Measure(std::string_view text, int pixelSize);
  // Distance between baselines of consecutive lines.
  int LineHeight(int pixelSize);
  // The line drawn white on transparent, top row first, as big as Measure
  // says (coverage in alpha, straight). Empty for empty text or no font.
  RgbaImage Render(std::string_view text, int pixelSize);
  // Measure and LineHeight for a layout; the measurer must outlive it.
  TextMetrics Metrics();

 private:
  TTF_Font* FontAt(int pixelSize);
  std::string path_;
  std::string error_;
  bool initialised_ = false;
  struct Open {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  std::map<int, Open> fonts_;
  uint64_t uses_ = 0;

 public:
  size_t openSizes() const { return fonts_.size(); }
};

}  // namespace sph
