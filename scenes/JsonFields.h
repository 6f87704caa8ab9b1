#pragma once
// Reading the fields of our data files (course and level JSON) with one
// error line per fault: "FILE: WHERE: WHAT", e.g. "courses/3: balls[4].z:
// not a number". Numbers must be finite and within ±limit.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

struct JsonFields {
  const std::string& file;
  std::string& error;
  double limit = 1e6;

  bool Fail(const std::string& where, const std::string& what) {
    error = file + ": " + where + ": " + what;
    return false;
  }
  // The number under `key` of `obj`; a missing key fails only when required.
  bool Number(const nlohmann::json& obj, const char* key, const std::string& where, float& out,
              bool required = true) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(where + "." + key, "missing") : true;
    if (!it->is_number()) return Fail(where + "." + key, "not a number");
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::abs(d) > limit) return Fail(where + "." + key, "out of range");
    out = static_cast<float>(d);
    return true;
  }
  // The array under `key` of `doc`, or null when absent.
  bool Array(const nlohmann::json& doc, const char* key, const nlohmann::json*& out) {
    out = nullptr;
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array()) return Fail(key, "not an array");
    out = &*it;
    return true;
  }
};
