/*
 * Converts floating-point values to short round-trip text and back. ToChars goes through Write,
 * which gets digits and an exponent from ShortestDigits, spells the value in fixed and scientific
 * form and keeps the shorter. FromChars scans by hand how far the number reaches, then lets strtod
 * convert just that piece.
 */
#include "platform/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sph {

namespace {

// The shortest digits (no point) and the decimal exponent of the first one
// such that "d.ddd e exp" reads back as `value`; `value` is finite and > 0.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  // 9 and 17 significant digits tell any two floats or doubles apart, so the last pass reads back
  // exactly even if no shorter one did.
  constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
  char buf[40];
  for (int p = 1; p <= kMaxDigits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(value));
    // A float is compared as a float: 0.1f stops at p = 1 with "1e-01", though as a double it
    // would need many more digits.
    const T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
    if (back == value || p == kMaxDigits) break;
  }
  // buf is "d[.ddd]e[+-]xx".
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits += *c;
  exponent = std::atoi(e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
  std::string out;
  // signbit also catches negative zero, which a test for value < 0 would miss, so it prints as
  // "-0".
  if (std::signbit(value)) out += '-';
  if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += "inf";
  } else if (value == 0) {
    out += '0';
  } else {
    std::string digits;
    int exp = 0;
    ShortestDigits(std::fabs(value), digits, exp);
    const int n = static_cast<int>(digits.size());

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += '.' + digits.substr(1);
    sci += exp < 0 ? "e-" : "e+";
    const std::string e = std::to_string(std::abs(exp));
    sci += (e.size() < 2 ? "0" : "") + e;

    std::string fixed;
    if (exp >= 0) {
      // A whole number is printed exactly, as printf's %.0f does (g++ prints
      // 5578261492483788800, not the shortest digits padded with zeros).
      if (n <= exp + 1) {
        // The largest double has 309 digits before the point, so 400 is enough.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
      }
      else fixed = digits.substr(0, static_cast<size_t>(exp + 1)) + '.' + digits.substr(static_cast<size_t>(exp + 1));
    } else {
      // 0.001 has digits "1" and exp -3, so two zeros go in: "0.001" ties with "1e-03" at five
      // characters and fixed wins.
      fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
    out += fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

// `word` must be lower case, because only the text's side is folded, by setting bit 0x20.
bool StartsNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Write(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsNoCase(p, last, "inf")) {
    p += StartsNoCase(p, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (StartsNoCase(p, last, "nan")) {
    p += 3;
    // "nan(chars)" as strtod reads it.
    if (p != last && *p == '(') {
      // q looks ahead, so without a closing parenthesis p stays just after "nan".
      const char* q = p + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -NAN : NAN;
    return {p, std::errc()};
  }
  const auto isDigit = [&](const char* q) { return q != last && *q >= '0' && *q <= '9'; };
  const char* start = p;
  while (isDigit(p)) ++p;
  bool anyDigit = p != start;
  if (p != last && *p == '.') {
    const char* frac = ++p;
    while (isDigit(p)) ++p;
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    anyDigit = anyDigit || p != frac;
  }
  // Returning `first` gives back a consumed '-' too, and `value` stays untouched.
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    // p moves past the 'e' only once a digit follows, so "2e+" reads as 2 and ends before the 'e'.
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (isDigit(q)) {
      while (isDigit(q)) ++q;
      p = q;
    }
  }
  // The copy supplies the terminator strtod needs and keeps it from reading past the scanned part.
  const std::string text(first, p);
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  const double d = std::strtod(text.c_str(), nullptr);
  // Only a result too large is out of range; a tiny one reads as its nearest value.
  if (errno == ERANGE && std::isinf(d)) return {p, std::errc::result_out_of_range};
  value = d;
  return {p, std::errc()};
}

}  // namespace sph
