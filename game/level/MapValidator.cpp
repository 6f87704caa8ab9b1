/*
 * Walks a parsed map and collects its problems instead of stopping at the first one. Validate
 * checks the outer shape, then passes the entries of "data" in order to one Checker, whose Segment
 * picks the checks by tag. These go through Entries into arrays and end in RequireFloat and
 * RequireInteger, which read numbers through MapValue. Report stamps a problem with the checker's
 * current segment and tag, so both must be up to date before a segment is checked.
 */
#include "level/MapValidator.h"

#include <cmath>
#include <optional>
#include <string>

#include "level/Maker.h"
#include "level/MapValue.h"

namespace {

using nlohmann::json;

std::string Found(const json& v) { return std::string("found ") + v.type_name(); }

// Where a key sits inside a segment: directly in it, in an entry of one of
// its arrays ("balls[2].tag"), or in an object of such an entry
// ("tracks[0].scale.w"). Turned into text only when a problem is reported,
// so that a conforming map costs no string building.
struct Path {
  const char* array = nullptr;
  size_t index = 0;
  const char* object = nullptr;

  // {"tracks", 0, "scale"} with key "w" gives tracks[0].scale.w, and a default Path gives the bare
  // key. A null key names the entry itself, as in balls[2].
  std::string With(const char* key) const {
    std::string out;
    if (array) {
      out += array;
      out += '[';
      out += std::to_string(index);
      out += ']';
      if (object || key) out += '.';
    }
    if (object) {
      out += object;
      if (key) out += '.';
    }
    if (key) out += key;
    return out;
  }
};

// Collects the problems of one document; `segment` and `tag` say where the
// checks are.
struct Checker {
  std::string source;
  std::vector<MapProblem> problems;
  int segment = -1;
  std::string tag;
  // Runs over the whole document and is not reset between segments, because the limit applies to
  // all finish segments together.
  long long finishCubes = 0;

  void Report(std::string key, std::string what) {
    problems.push_back(MapProblem{source, segment, tag, std::move(key), std::move(what)});
  }

  // The member `key` of `obj`, reported missing when absent.
  const json* Require(const json& obj, const char* key, const Path& at) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Report(at.With(key), "missing");
      return nullptr;
    }
    return &*it;
  }

  void RequireFloat(const json& obj, const char* key, const Path& at) {
    const json* v = Require(obj, key, at);
    // Require has already reported an absent key, so a null ends here without a second problem.
    if (!v || MapValue::Float(*v)) return;
    if (!v->is_number()) {
      Report(at.With(key), "must be a number, " + Found(*v));
    } else {
      Report(at.With(key), v->dump() + " is out of range (at most 1000000 either way)");
    }
  }

  // An empty result means the problem is already reported, so callers only have to stop.
  std::optional<int> RequireInteger(const json& obj, const char* key, const Path& at) {
    const json* v = Require(obj, key, at);
    if (!v) return std::nullopt;
    auto i = MapValue::Integer(*v);
    if (i) return i;
    if (!v->is_number()) {
      Report(at.With(key), "must be a whole number, " + Found(*v));
    } else {
      // Integer refuses both cases alike, so the reason is worked out here: 2.5 is not a whole
      // number, while 3e9 is whole but out of range.
      bool fractional = v->is_number_float() && std::trunc(v->get<double>()) != v->get<double>();
      Report(at.With(key), v->dump() + (fractional ? " is not a whole number" : " is out of range"));
    }
    return std::nullopt;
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
    Path at{key, 0, nullptr};
    for (const auto& entry : *it) {
      if (!entry.is_object()) {
        Report(at.With(nullptr), "must be an object, " + Found(entry));
      } else {
        check(entry, at);
      }
      // Advances past a bad entry too, so later problems keep their true position in the array.
      ++at.index;
    }
  }

  void Ball(const json& b, const Path& at) {
    // The keys of ballSize decide, not those of ballMap: 2048 has a ball but no scale, so it is
    // refused like 3.
    if (auto value = RequireInteger(b, "tag", at); value && !Maker::ballSize.count(*value))
      Report(at.With("tag"), std::to_string(*value) + " is not a ball value a map may place (2, 4, 8 ... 1024)");
    RequireFloat(b, "x", at);
    RequireFloat(b, "y", at);
  }

  void Thorn(const json& t, const Path& at) {
    RequireFloat(t, "x", at);
    RequireFloat(t, "y", at);
  }

  void Track(const json& t, const Path& at) {
    RequireFloat(t, "x", at);
    RequireFloat(t, "y", at);
    const json* scale = Require(t, "scale", at);
    if (!scale) return;
    // Without this test, find on a non-object would come back empty and "w", "h" and "s" would
    // each be reported missing, hiding the real cause.
    if (!scale->is_object()) {
      Report(at.With("scale"), "must be an object with \"w\", \"h\" and \"s\", " + Found(*scale));
      return;
    }
    Path inScale{at.array, at.index, "scale"};
    for (const char* k : {"w", "h", "s"}) RequireFloat(*scale, k, inScale);
  }

  void Roll(const json& r, const Path& at) {
    for (const char* k : {"x", "y", "size", "up"}) RequireFloat(r, k, at);
  }

  void Balls(const json& s) {
    Entries(s, "balls", [this](const json& e, const Path& at) { Ball(e, at); });
  }

  void RoadPiece(const json& s) {
    Balls(s);
    Entries(s, "thorns", [this](const json& e, const Path& at) { Thorn(e, at); });
    Entries(s, "tracks", [this](const json& e, const Path& at) { Track(e, at); });
    Entries(s, "rolls", [this](const json& e, const Path& at) { Roll(e, at); });
  }

  void Pipe(const json& s) {
    const Path top;
    auto count = RequireInteger(s, "count", top);
    // Other counts are skipped when the course is laid, so nothing else is read.
    if (!count || *count < 1 || *count > 3) return;
    RequireFloat(s, "x", top);
    RequireFloat(s, "size", top);
    if (*count >= 2) {
      // Tested here instead of leaving it to RequireFloat, so that the message can say when the
      // key is needed.
      if (s.contains("w"))
        RequireFloat(s, "w", top);
      else
        Report("w", "missing (needed when \"count\" is 2 or 3)");
    }
    if (*count == 2) Balls(s);
  }

  void Finish(const json& s) {
    auto offset = RequireInteger(s, "offset", Path{});
    if (!offset) return;
    if (*offset < 0) {
      Report("offset", std::to_string(*offset) + " is negative");
      return;
    }
    // Widened before adding, since an offset near the 32-bit limit plus 4 would overflow an int.
    // Offsets 1000 and 20 add 1004 and 24; the sum of 1028 passes 1024, so the second segment is
    // the one reported.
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
    const auto& name = it->get_ref<const std::string&>();
    // Known tags are plain words: quoting them needs no escapes.
    auto known = [&] { tag = '"' + name + '"'; };
    if (name == "start" || name == "road") {
      known();
      RoadPiece(s);
    } else if (name == "pipe") {
      known();
      Pipe(s);
    } else if (name == "canyon") {
      known();
      RequireFloat(s, "size", Path{});
    } else if (name == "finish") {
      known();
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
    // The list is a member of a local object, which a plain return would copy; the move hands it
    // over.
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
    // Segment sets the tag only for known names, so without this a non-object entry after a pipe
    // would be reported as a pipe.
    c.tag.clear();
    c.Segment((*data)[i]);
  }
  return std::move(c.problems);
}
