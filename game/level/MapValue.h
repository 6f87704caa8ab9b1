#pragma once
// How numbers of a map resource are read. JSON allows integers and decimals
// everywhere; the game reads positions and sizes as 32-bit floats and counts,
// offsets and ball values as 32-bit integers. The validator and the
// translation use these same readers so that what passes the check is read
// the same way when the course is laid out.
#include <nlohmann/json.hpp>

#include <optional>

class MapValue {
 public:
  // Largest magnitude a coordinate or size may have, in scene units. A course
  // is a few hundred units long; the bound keeps every sum and product the
  // translation forms finite in float.
  static constexpr float MAX_MAGNITUDE = 1.0e6f;

  // The number as a 32-bit float; nothing when the value is not a number or
  // lies outside +-MAX_MAGNITUDE.
  static std::optional<float> Float(const nlohmann::json& v);

  // The number as a 32-bit integer: a JSON integer, or a decimal with no
  // fractional part (2.0 reads as 2). Nothing otherwise.
  static std::optional<int> Integer(const nlohmann::json& v);
};
