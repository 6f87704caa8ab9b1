#pragma once
// The icon font (Material Icons): its TrueType file and the table of glyph
// names to code points the font package ships ("settings" → U+E8B8). Icons
// are drawn as one-glyph text lines in this font.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sph {

class IconFont {
 public:
  static constexpr const char* FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
  static constexpr const char* CODEPOINTS =
      "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

  // Reads the package's code point table; false with the reason when it cannot.
  bool Load(const std::string& path, std::string* error);
  // Takes every `"name": hex` pair of the table's text (other lines are skipped).
  void Parse(std::string_view text);
  // The glyph of `name` as UTF-8; empty for a name the table does not hold.
  std::string Glyph(std::string_view name) const;
  size_t size() const { return codepoints_.size(); }

  static std::string Utf8(uint32_t codepoint);

 private:
  std::unordered_map<std::string, uint32_t> codepoints_;
};

}  // namespace sph
