/*
 * Builds a map from icon names to code points out of a text table and returns glyphs from it as
 * UTF-8. Load reads the file and passes it to Parse, which adds to the map without clearing it;
 * Glyph then only looks names up.
 */
#include "frontend/IconFont.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/Utf8.h"

namespace sph {

bool IconFont::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the icon table " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  Parse(s.str());
  if (codepoints_.empty()) {
    if (error) *error = "no glyph names in " + path;
    return false;
  }
  return true;
}

void IconFont::Parse(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // 	"name": e8b8,
    const size_t q1 = line.find('"');
    const size_t q2 = q1 == std::string_view::npos ? q1 : line.find('"', q1 + 1);
    const size_t colon = q2 == std::string_view::npos ? q2 : line.find(':', q2);
    // A failed find carries npos down the chain, so one test covers a missing quote or colon. The
    // second drops empty names.
    if (colon == std::string_view::npos || q2 == q1 + 1) continue;
    size_t h = line.find_first_not_of(" \t", colon + 1);
    if (h == std::string_view::npos) continue;
    uint32_t cp = 0;
    const auto [p, ec] = std::from_chars(line.data() + h, line.data() + line.size(), cp, 16);
    // Parsing stops at the first non-hex character, such as the comma. A "0x" prefix would read as
    // 0 and drop the line.
    if (ec != std::errc() || p == line.data() + h || cp == 0 || cp > 0x10FFFF) continue;
    codepoints_[std::string(line.substr(q1 + 1, q2 - q1 - 1))] = cp;
  }
}

std::string IconFont::Glyph(std::string_view name) const {
  const auto it = codepoints_.find(std::string(name));
  return it == codepoints_.end() ? std::string() : Utf8(it->second);
}

std::string IconFont::Utf8(uint32_t c) {
  std::string s;
  sph::Utf8::Append(s, c);
  return s;
}

}  // namespace sph
