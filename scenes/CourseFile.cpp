/*
 * Reads a built-in course from JSON text into CourseData, refusing it at the first fault, and
 * answers lookups along its centreline. ParseCourse fills the path first, because the range and
 * bend checks on later placements use it. Balls are read before gaps, since each gap is tested
 * against the balls already stored. CentreX and StretchAt do not check the path themselves, so
 * they need at least two points with growing z.
 */
#include "CourseFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "scenes/JsonFields.h"

namespace {

using nlohmann::json;

constexpr float MAX_OFFSET = 7.0f;   // the ball steers within ±7 of the centreline
constexpr float ROAD_OFFSET = 9.5f;  // scenery may stand a little beside the road
// A roadside ball needs road under it for its radius and a little more, or
// it drops into the water before the player's ball comes.
constexpr float BALL_CLEAR_OF_GAP = 3.0f;

using Reader = JsonFields;

// A power of two has a single bit set, so v & (v - 1) is 0: 8 & 7 gives 0, while 12 & 11 gives 8.
// The lower bound keeps out 1, and also 0, which would pass the bit test.
bool IsBallValue(int64_t v) { return v >= 2 && v <= 2048 && (v & (v - 1)) == 0; }

}  // namespace

// Interpolates between the two corners around z: with corners (0, 60) and (5, 140), z 100 gives t
// 0.5 and x 2.5. The clamps leave only a z inside the path for the division, and strictly growing
// z keeps its divisor above 0.
float CourseData::CentreX(float z) const {
  if (z <= path.front().y) return path.front().x;
  if (z >= path.back().y) return path.back().x;
  size_t i = StretchAt(z);
  float t = (z - path[i].y) / (path[i + 1].y - path[i].y);
  return path[i].x + (path[i + 1].x - path[i].x) * t;
}

// A z exactly on a corner belongs to the stretch that begins there, because the comparison is
// strict. The loop leaves out the last stretch, which takes every z that no earlier one claimed,
// the finish line included.
size_t CourseData::StretchAt(float z) const {
  for (size_t i = 0; i + 2 < path.size(); ++i)
    if (z < path[i + 1].y) return i;
  return path.size() - 2;
}

bool ParseCourse(const std::string& text, const std::string& file, CourseData& out, std::string& error) {
  // The lists below grow by push_back, so anything left in out from an earlier call has to go
  // first.
  out = CourseData{};
  Reader r{file, error};
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return r.Fail("document", "not valid JSON");
  if (!doc.is_object()) return r.Fail("document", "not a JSON object");
  if (auto it = doc.find("name"); it != doc.end() && it->is_string()) out.name = it->get<std::string>();

  auto path = doc.find("path");
  if (path == doc.end() || !path->is_array() || path->size() < 2) return r.Fail("path", "needs at least 2 points");
  for (size_t i = 0; i < path->size(); ++i) {
    const json& p = (*path)[i];
    std::string where = "path[" + std::to_string(i) + "]";
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return r.Fail(where, "not an [x, z] pair");
    glm::vec2 v(p[0].get<float>(), p[1].get<float>());
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::abs(v.x) > 1e4f || std::abs(v.y) > 1e6f)
      return r.Fail(where, "out of range");
    // Compared after the conversion to float, so two z values that round to the same float are
    // refused as well; CentreX would otherwise divide by 0.
    if (!out.path.empty() && v.y <= out.path.back().y) return r.Fail(where, "z must grow along the path");
    out.path.push_back(v);
  }
  const glm::vec2 a = out.path[out.path.size() - 2], b = out.path.back();
  if (a.x != b.x) return r.Fail("path", "the last stretch (the finish) must be straight");
  const float z0 = out.StartZ(), z1 = out.FinishZ();
  // The start itself is on the course but the finish line is not: on a course from 0 to 400, z 0
  // passes and z 400 is refused.
  auto onCourse = [&](float z, const std::string& where) {
    return (z >= z0 && z < z1) ? true : r.Fail(where, "z " + std::to_string(z) + " is off the course");
  };
  auto straightSpan = [&](float from, float to, const std::string& where) {
    if (!(from < to)) return r.Fail(where, "from must be before to");
    if (!onCourse(from, where + ".from") || !onCourse(to, where + ".to")) return false;
    size_t i = out.StretchAt(from);
    // StretchAt puts a z on a corner into the next stretch, so a span ending exactly at its own
    // stretch's far corner needs the second test. With corners at 0, 60 and 140, a span from 10 to
    // 60 passes here and one from 10 to 61 does not.
    if (out.StretchAt(to) != i && to != out.path[i + 1].y) return r.Fail(where, "crosses a bend");
    if (out.path[i].x != out.path[i + 1].x) return r.Fail(where, "lies on a bend");
    return true;
  };

  if (auto it = doc.find("stars"); it != doc.end()) {
    if (!it->is_object()) return r.Fail("stars", "not an object");
    const char* keys[3] = {"left", "middle", "right"};
    for (size_t k = 0; k < 3; ++k) {
      auto s = it->find(keys[k]);
      if (s == it->end()) continue;
      if (!s->is_array()) return r.Fail(std::string("stars.") + keys[k], "not an array");
      for (const json& v : *s) {
        if (!v.is_number_integer()) return r.Fail(std::string("stars.") + keys[k], "not a whole number");
        out.stars[k].push_back(v.get<int>());
      }
    }
  }

  const json* arr = nullptr;
  if (!r.Array(doc, "balls", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "balls[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    float z = 0, x = 0, count = 1, every = 0;
    if (!r.Number(e, "z", where, z) || !r.Number(e, "x", where, x) || !r.Number(e, "count", where, count, false) ||
        !r.Number(e, "every", where, every, false))
      return false;
    auto v = e.find("value");
    // Read wide: a number beyond 32 bits must not wrap round to a ball value.
    if (v == e.end() || !v->is_number_integer() || !IsBallValue(v->get<int64_t>()))
      return r.Fail(where + ".value", v == e.end() ? "missing" : v->dump() + " is not a ball value");
    if (std::abs(x) > MAX_OFFSET) return r.Fail(where + ".x", "beyond the ball's reach of ±7");
    // count is read as a float, so the floor test refuses 2.5 before the cast below could cut it
    // to 2.
    if (count < 1 || count > 50 || count != std::floor(count)) return r.Fail(where + ".count", "needs 1 … 50");
    // Each repeat becomes a ball of its own: z 30, count 3 and every 8 give balls at 30, 38 and
    // 46. A single repeat off the course fails the whole file.
    for (int k = 0; k < static_cast<int>(count); ++k) {
      float zk = z + every * static_cast<float>(k);
      if (!onCourse(zk, where)) return false;
      out.balls.push_back({zk, x, v->get<int>()});
    }
  }

  if (!r.Array(doc, "saws", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "saws[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Saw s{};
    if (!r.Number(e, "z", where, s.z) || !r.Number(e, "x", where, s.x) || !onCourse(s.z, where)) return false;
    if (std::abs(s.x) > MAX_OFFSET) return r.Fail(where + ".x", "beyond the road");
    out.saws.push_back(s);
  }

  if (!r.Array(doc, "stones", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "stones[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Stone s{};
    s.size = 3.0f;
    if (!r.Number(e, "z", where, s.z) || !r.Number(e, "x", where, s.x) || !r.Number(e, "size", where, s.size, false) ||
        !onCourse(s.z, where))
      return false;
    if (s.size < 0.5f || s.size > 8.0f) return r.Fail(where + ".size", "needs 0.5 … 8");
    if (std::abs(s.x) > MAX_OFFSET) return r.Fail(where + ".x", "beyond the road");
    // The key is looked up first so that a stone without a trigger keeps an empty optional, which
    // differs from a trigger at z 0.
    if (e.contains("trigger")) {
      float t = 0;
      if (!r.Number(e, "trigger", where, t) || !onCourse(t, where + ".trigger")) return false;
      if (t >= s.z) return r.Fail(where + ".trigger", "must come before the stone");
      s.trigger = t;
    }
    out.stones.push_back(s);
  }

  if (!r.Array(doc, "pipes", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "pipes[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Pipe p{};
    if (!r.Number(e, "from", where, p.from) || !r.Number(e, "to", where, p.to) ||
        !straightSpan(p.from, p.to, where))
      return false;
    auto xs = e.find("x");
    if (xs == e.end() || !xs->is_array() || xs->empty() || xs->size() > 3)
      return r.Fail(where + ".x", "needs 1 … 3 offsets");
    for (const json& x : *xs) {
      if (!x.is_number() || std::abs(x.get<float>()) > MAX_OFFSET) return r.Fail(where + ".x", "offset beyond ±7");
      p.xs.push_back(x.get<float>());
    }
    out.pipes.push_back(p);
  }

  if (!r.Array(doc, "gaps", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "gaps[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Gap s{};
    if (!r.Number(e, "from", where, s.from) || !r.Number(e, "to", where, s.to) || !straightSpan(s.from, s.to, where))
      return false;
    // Without x the gap keeps its default edges of ±8 and counts as full. An x of [-8, 8] does
    // too, so it gets the same length limit.
    if (auto xs = e.find("x"); xs != e.end()) {
      if (!xs->is_array() || xs->size() != 2 || !(*xs)[0].is_number() || !(*xs)[1].is_number())
        return r.Fail(where + ".x", "needs [left, right]");
      s.left = (*xs)[0].get<float>();
      s.right = (*xs)[1].get<float>();
      if (!(s.left < s.right) || s.left < -CourseData::ROAD_EDGE || s.right > CourseData::ROAD_EDGE)
        return r.Fail(where + ".x", "needs left < right within ±8");
    }
    if (s.Full()) {
      if (s.to - s.from > CourseData::MAX_GAP)
        return r.Fail(where, "wider than " + std::to_string(CourseData::MAX_GAP) + ", the ball cannot roll over it");
    } else {
      // Measures the road left on each side within the ball's reach and keeps the wider one. A
      // hole [-8, -1] gives -1 and 8, so it passes; [-5, 5] gives 2 on both sides and is refused.
      const float lane = std::max(s.left + MAX_OFFSET, MAX_OFFSET - s.right);
      if (lane < CourseData::MIN_LANE) return r.Fail(where + ".x", "leaves the ball no lane beside the hole");
    }
    // A full gap from 300 to 303 refuses a ball at any z between 297 and 306. For a hole [-8, -1]
    // the ball's x matters too: 1.5 is refused, while 2 lies exactly on the limit and passes.
    for (const auto& b : out.balls) {
      const bool alongside = b.z > s.from - BALL_CLEAR_OF_GAP && b.z < s.to + BALL_CLEAR_OF_GAP;
      const bool across = b.x > s.left - BALL_CLEAR_OF_GAP && b.x < s.right + BALL_CLEAR_OF_GAP;
      if (alongside && across)
        return r.Fail(where, "a roadside ball at z " + std::to_string(b.z) + " would fall into it");
    }
    out.gaps.push_back(s);
  }

  if (!r.Array(doc, "tracks", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "tracks[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Track t{};
    if (!r.Number(e, "z", where, t.z) || !r.Number(e, "x", where, t.x) || !r.Number(e, "width", where, t.width) ||
        !r.Number(e, "height", where, t.height) || !r.Number(e, "length", where, t.length) || !onCourse(t.z, where))
      return false;
    if (std::abs(t.x) > ROAD_OFFSET) return r.Fail(where + ".x", "too far from the road");
    if (t.width <= 0 || t.height <= 0 || t.length <= 0) return r.Fail(where, "sizes must be above 0");
    out.tracks.push_back(t);
  }

  if (!r.Array(doc, "sections", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "sections[" + std::to_string(i) + "]";
    if (!e.is_object()) return r.Fail(where, "not an object");
    CourseData::Section s{};
    if (!r.Number(e, "z", where, s.z) || !onCourse(s.z, where)) return false;
    auto n = e.find("name");
    if (n == e.end() || !n->is_string() || n->get<std::string>().empty()) return r.Fail(where + ".name", "needs a name");
    s.name = n->get<std::string>();
    out.sections.push_back(s);
  }

  if (!r.Array(doc, "revives", arr)) return false;
  for (size_t i = 0; arr && i < arr->size(); ++i) {
    const json& e = (*arr)[i];
    std::string where = "revives[" + std::to_string(i) + "]";
    float z = 0;
    if (!e.is_object()) return r.Fail(where, "not an object");
    if (!r.Number(e, "z", where, z) || !onCourse(z, where)) return false;
    out.revives.push_back(z);
  }
  return true;
}

// This course does not pass through ParseCourse, so edits must keep its rules by hand: the two
// points share x and the balls lie between z 0 and 300. The shift gives the values 2, 4, 8 and 16
// at z 40, 60, 80 and 100.
CourseData FallbackCourse() {
  CourseData c;
  c.name = "Fallback";
  c.path = {{0, 0}, {0, 300}};
  c.stars = {std::vector<int>{4}, std::vector<int>{8}, std::vector<int>{16}};
  for (int k = 0; k < 4; ++k) c.balls.push_back({40.0f + 20.0f * static_cast<float>(k), 0.0f, 2 << k});
  return c;
}
