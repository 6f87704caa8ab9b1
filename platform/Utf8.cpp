/*
 * Converts between UTF-8 bytes and code points. Next moves the index by at least one byte even on
 * malformed input, so a loop over a text comes to its end.
 */
#include "platform/Utf8.h"

namespace sph::Utf8 {

uint32_t Next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 1) {
    ++i;
    return b0;
  }
  if (len == 0 || i + len > s.size()) {
    ++i;
    return REPLACEMENT;
  }
  // The mask strips the length bits of the first byte. For E2 82 AC it leaves 2, and the two
  // following bytes add six bits each, giving 0x20AC.
  uint32_t cp = b0 & (0x7Fu >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 0x2) {
      ++i;
      return REPLACEMENT;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += len;
  return cp;
}

void Append(std::string& s, uint32_t c) {
  if (c > 0x10FFFF) c = REPLACEMENT;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0xE9 splits into 3 and 0x29 and is written as C3 A9.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace sph::Utf8
