#pragma once
// Floating-point text without locale, the way std::to_chars / std::from_chars
// give it with g++'s library: the shortest text that reads back as the same
// value, fixed or scientific whichever is shorter (fixed on a tie), e.g.
// 600 -> "600", 0.1 -> "0.1", 1e22 -> "1e+22", 0.0001 -> "1e-04". The browser
// toolchain's C++ library has no floating-point to_chars/from_chars, and the
// game's texts (settings, log lines) must read the same on every build, so
// every build uses these.
#include <charconv>

namespace sph {

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);

// The general format of std::from_chars: an optional '-', digits with an
// optional point, an optional exponent, or "inf"/"infinity"/"nan"; no
// leading space or '+', no hexadecimal. errc::invalid_argument when nothing
// matches, errc::result_out_of_range when the value does not fit.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace sph
