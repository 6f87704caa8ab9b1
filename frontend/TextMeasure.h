#pragma once
// Measures lines of UTF-8 text in a TrueType font at pixel sizes, for laying
// out labels before they are drawn. Needs no window or GL context.
//
// Glyphs the face lacks come from its fallback faces, tried in order, one
// code point at a time (DejaVu has no kana, hangul or Han; the CJK faces
// have them). A line is then cut into runs of one face each, measured and
// drawn run by run on the first face's baseline and in its line box, so the
// width measured is the width drawn. A code point no face has is drawn as
// the first face's missing-glyph box.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // `emboldened`: drawn bolder than the file's own weight, for a bold face's
  // fallback cut from a regular font.
  explicit TextMeasure(std::string fontPath = DEFAULT_FONT, bool emboldened = false);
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

  // The faces that draw what this one lacks, first tried first; they must
  // outlive this measurer. Their own fallbacks are not followed. Faces that
  // cannot be loaded are skipped.
  void SetFallbacks(std::vector<TextMeasure*> faces);
  // The face that draws `codepoint`: this one, a fallback, or nullptr when
  // none has it (this face's missing-glyph box is drawn).
  const TextMeasure* FaceFor(uint32_t codepoint);

 private:
  // 0 this face, k the k-th fallback, -1 none.
  int FaceOf(uint32_t codepoint);
  struct Run {
    TextMeasure* face;
    TTF_Font* font;
    std::string text;
  };
  TTF_Font* FontAt(int pixelSize);
  // `text` cut into runs of one face at `pixelSize`; one run of the whole
  // text when this face has every glyph. Empty when this face cannot load.
  std::vector<Run> Runs(std::string_view text, int pixelSize);
  std::string path_;
  bool emboldened_ = false;
  std::vector<TextMeasure*> fallbacks_;
  std::unordered_map<uint32_t, int> faceOf_;  // FaceOf's answers, kept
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
