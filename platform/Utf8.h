#pragma once
// UTF-8 code points one at a time, for measuring and for choosing a face per
// glyph. Texts come from data files and translations, so a malformed or
// cut-off sequence never stops a caller: it reads as U+FFFD for its first
// byte only, and decoding goes on with the next byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace sph::Utf8 {

inline constexpr uint32_t REPLACEMENT = 0xFFFD;

// Decodes the sequence at s[i] (i < s.size()) and advances i past it.
uint32_t Next(std::string_view s, size_t& i);
// Appends `codepoint` encoded (values past U+10FFFF as the replacement).
void Append(std::string& out, uint32_t codepoint);

}  // namespace sph::Utf8
