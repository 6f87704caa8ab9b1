#pragma once
// Reading the fields of our data files (course and level JSON) with one
// error line per fault: "FILE: WHERE: WHAT", e.g. "courses/3: balls[4].z:
// not a number". Numbers must be finite and within ±limit.
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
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
  // Each element of the array under `key` (absent: none) as an object, with
  // its "key[i]" name.
  template <class F>
  bool Each(const nlohmann::json& doc, const char* key, F&& f) {
    const nlohmann::json* arr = nullptr;
    if (!Array(doc, key, arr)) return false;
    for (size_t i = 0; arr && i < arr->size(); ++i) {
      const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
      if (!(*arr)[i].is_object()) return Fail(where, "not an object");
      if (!f((*arr)[i], where)) return false;
    }
    return true;
  }
  // A track's centre line under "path": at least two [x, z] points, z growing
  // (|x| ≤ 10^4, |z| ≤ 10^5 scene units).
  bool TrackPath(const nlohmann::json& doc, std::vector<glm::vec2>& out) {
    auto path = doc.find("path");
    if (path == doc.end() || !path->is_array() || path->size() < 2) return Fail("path", "needs at least 2 points");
    for (size_t i = 0; i < path->size(); ++i) {
      const nlohmann::json& p = (*path)[i];
      const std::string where = "path[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return Fail(where, "not an [x, z] pair");
      const glm::vec2 v(p[0].get<float>(), p[1].get<float>());
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::abs(v.x) > 1e4f || std::abs(v.y) > 1e5f)
        return Fail(where, "out of range");
      if (!out.empty() && v.y <= out.back().y) return Fail(where, "z must grow along the path");
      out.push_back(v);
    }
    return true;
  }
};
