#include "level/MapValidator.h"

#include <cmath>
#include <optional>
#include <string>

#include "level/Maker.h"
#include "level/MapValue.h"

namespace {

using nlohmann::json;

std::string Found(const json& v) { return std::string("found ") + v.type_name(); }

// Collects the problems of one document; `segment` and `tag` say where the
// checks are.
struct Checker {
  std::string source;
  std::vector<MapProblem> problems;
  int segment = -1;
  std::string tag;
  long long finishCubes = 0;

  void Report(std::string key, std::string what) {
    problems.push_back(MapProblem{source, segment, tag, std::move(key), std::move(what)});
  }

  // The member `key` of `obj`, reported missing when absent.
  const json* Require(const json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Report(path, "missing");
      return nullptr;
    }
    return &*it;
  }

  void RequireFloat(const json& obj, const char* key, const std::string& prefix) {
    std::string path = prefix + key;
    const json* v = Require(obj, key, path);
    if (!v) return;
    if (!v->is_number()) {
      Report(path, "must be a number, " + Found(*v));
    } else if (!MapValue::Float(*v)) {
      Report(path, v->dump() + " is out of range (at most 1000000 either way)");
    }
  }

  std::optional<int> RequireInteger(const json& obj, const char* key, const std::string& prefix) {
    std::string path = prefix + key;
    const json* v = Require(obj, key, path);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
      Report(path, "must be a whole number, " + Found(*v));
      return std::nullopt;
    }
    auto i = MapValue::Integer(*v);
    if (!i) {
      bool fractional = v->is_number_float() && std::trunc(v->get<double>()) != v->get<double>();
      Report(path, v->dump() + (fractional ? " is not a whole number" : " is out of range"));
    }
    return i;
  }

  // An optional array of object entries; `check` looks at each entry.
  template <typename Check>
  void Entries(const json& segmentObj, const char* key, Check check) {
    auto it = segmentObj.find(key);
    if (it == segmentObj.end()) return;
    if (!it->is_array()) {
      Report(key, "must be an array, " + Found(*it));
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      std::string path = std::string(key) + "[" + std::to_string(i) + "]";
      const json& entry = (*it)[i];
      if (!entry.is_object()) {
        Report(path, "must be an object, " + Found(entry));
        continue;
      }
      check(entry, path + ".");
    }
  }

  void Ball(const json& b, const std::string& p) {
    if (auto value = RequireInteger(b, "tag", p); value && !Maker::ballSize.count(*value))
      Report(p + "tag", std::to_string(*value) + " is not a ball value a map may place (2, 4, 8 ... 1024)");
    RequireFloat(b, "x", p);
    RequireFloat(b, "y", p);
  }

  void Thorn(const json& t, const std::string& p) {
    RequireFloat(t, "x", p);
    RequireFloat(t, "y", p);
  }

  void Track(const json& t, const std::string& p) {
    RequireFloat(t, "x", p);
    RequireFloat(t, "y", p);
    const json* scale = Require(t, "scale", p + "scale");
    if (!scale) return;
    if (!scale->is_object()) {
      Report(p + "scale", "must be an object with \"w\", \"h\" and \"s\", " + Found(*scale));
      return;
    }
    for (const char* k : {"w", "h", "s"}) RequireFloat(*scale, k, p + "scale.");
  }

  void Roll(const json& r, const std::string& p) {
    for (const char* k : {"x", "y", "size", "up"}) RequireFloat(r, k, p);
  }

  void Balls(const json& s) {
    Entries(s, "balls", [this](const json& e, const std::string& p) { Ball(e, p); });
  }

  void RoadPiece(const json& s) {
    Balls(s);
    Entries(s, "thorns", [this](const json& e, const std::string& p) { Thorn(e, p); });
    Entries(s, "tracks", [this](const json& e, const std::string& p) { Track(e, p); });
    Entries(s, "rolls", [this](const json& e, const std::string& p) { Roll(e, p); });
  }

  void Pipe(const json& s) {
    auto count = RequireInteger(s, "count", "");
    // Other counts are skipped when the course is laid, so nothing else is read.
    if (!count || *count < 1 || *count > 3) return;
    RequireFloat(s, "x", "");
    RequireFloat(s, "size", "");
    if (*count >= 2) {
      if (s.contains("w"))
        RequireFloat(s, "w", "");
      else
        Report("w", "missing (needed when \"count\" is 2 or 3)");
    }
    if (*count == 2) Balls(s);
  }

  void Finish(const json& s) {
    auto offset = RequireInteger(s, "offset", "");
    if (!offset) return;
    if (*offset < 0) {
      Report("offset", std::to_string(*offset) + " is negative");
      return;
    }
    finishCubes += static_cast<long long>(*offset) + 4;
    if (finishCubes > MapValidator::MAX_FINISH_CUBES)
      Report("offset", "the finish segments lay " + std::to_string(finishCubes) + " cubes in all, more than " +
                           std::to_string(MapValidator::MAX_FINISH_CUBES));
  }

  void Segment(const json& s) {
    if (!s.is_object()) {
      Report("", "a segment must be an object, " + Found(s));
      return;
    }
    auto it = s.find("tag");
    if (it == s.end()) {
      Report("tag", "missing");
      return;
    }
    if (!it->is_string()) {
      Report("tag", "must be text, " + Found(*it));
      return;
    }
    tag = it->dump();  // quoted and escaped: a tag may hold any text
    const auto& name = it->get_ref<const std::string&>();
    if (name == "start" || name == "road") {
      RoadPiece(s);
    } else if (name == "pipe") {
      Pipe(s);
    } else if (name == "canyon") {
      RequireFloat(s, "size", "");
    } else if (name == "finish") {
      Finish(s);
    }
  }
};

}  // namespace

std::vector<MapProblem> MapValidator::Validate(const nlohmann::json& document, std::string_view source) {
  Checker c;
  c.source = std::string(source);
  if (!document.is_object()) {
    c.Report("", "the map must be a JSON object with \"data\", " + Found(document));
    return std::move(c.problems);
  }
  auto data = document.find("data");
  if (data == document.end()) {
    c.Report("data", "missing");
    return std::move(c.problems);
  }
  if (!data->is_array()) {
    c.Report("data", "must be an array of segments, " + Found(*data));
    return std::move(c.problems);
  }
  for (size_t i = 0; i < data->size(); ++i) {
    c.segment = static_cast<int>(i);
    c.tag.clear();
    c.Segment((*data)[i]);
  }
  return std::move(c.problems);
}
