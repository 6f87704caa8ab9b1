/*
 * Converts JSON numbers to the game's types, giving nothing for other types and for values outside
 * the range.
 */
#include "level/MapValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::optional<float> MapValue::Float(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  // Magnitude is judged on the value as written, before rounding to float.
  double d = v.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(MAX_MAGNITUDE))) return std::nullopt;  // also rejects NaN
  return static_cast<float>(d);
}

std::optional<int> MapValue::Integer(const nlohmann::json& v) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  // Must come first: is_number_integer is also true for unsigned values, and 18446744073709551615
  // read as signed would turn into -1 and pass.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The range is tested before the cast, which is undefined for a double that does not fit.
    if (!(d >= lo && d <= hi) || std::trunc(d) != d) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}
