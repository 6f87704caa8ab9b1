#pragma once
// The four DejaVu Sans faces the interface draws with, and the icon font,
// each a measurer that keeps its sizes open. A missing text face falls back
// to the regular one; a missing icon font draws no icons.
//
// Japanese, Chinese and Korean glyphs come from Noto Sans CJK, cut at build
// time to what the catalogues use (one regional face per language, so a Han
// character takes the shapes its readers expect): every DejaVu face falls
// back to them glyph by glyph, the face of the language shown first. Bold
// faces take them drawn bolder. Without the CJK files those glyphs draw as
// boxes.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "frontend/IconFont.h"
#include "frontend/TextMeasure.h"

namespace sph {

class FontSet {
 public:
  static constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* ITALIC_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
  static constexpr const char* BOLD_ITALIC_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
  // The regional CJK faces, in the fonts folder: Japanese, Simplified Chinese, Korean.
  enum Region { JP, SC, KR, REGIONS };
  static constexpr std::array<const char*, REGIONS> CJK_FILES = {
      "NotoSansCJKjp-Regular.otf", "NotoSansCJKsc-Regular.otf", "NotoSansCJKkr-Regular.otf"};

  explicit FontSet(const std::filesystem::path& cjkFolder = DefaultFontsFolder());

  TextMeasure& regular() { return regular_; }
  TextMeasure& Get(bool bold, bool italic) {
    TextMeasure& face = bold ? (italic ? boldItalic_ : bold_) : (italic ? italic_ : regular_);
    return face.ok() ? face : regular_;
  }
  TextMeasure& icons() { return icons_; }
  TextMeasure& cjk(Region r) { return cjk_[r]; }

  // Puts the regional face of `language` ("ja", "zh_CN", "ko", …) first;
  // other languages keep Japanese, Chinese, Korean. True when the order
  // changed (lines drawn before show other shapes now).
  bool SetLanguage(std::string_view language);
  // Why CJK files cannot be loaded, "; " between them; empty when all load.
  std::string MissingCjk();

  // `<binary>/../share/sphaera/fonts` when installed, else the build's fonts folder.
  static std::filesystem::path DefaultFontsFolder();

 private:
  void Chain();

  TextMeasure regular_, bold_, italic_, boldItalic_, icons_;
  std::array<TextMeasure, REGIONS> cjk_, cjkBold_;
  std::array<Region, REGIONS> order_{JP, SC, KR};
};

}  // namespace sph
