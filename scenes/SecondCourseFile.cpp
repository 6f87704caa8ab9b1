/*
 * Reads a course from JSON text and checks it as it goes, stopping at the first fault. The path
 * comes first, then the finish line, because the finish is checked against the last stretch and
 * the placements against both. Entries are added to the output as they pass, so it may be partly
 * filled when parsing fails and is only to be used on true. The fallback course is written out by
 * hand and does not pass through these checks.
 */
#include "scenes/SecondCourseFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "scenes/JsonFields.h"

namespace {

using nlohmann::json;
using D = SecondCourseData;

// The course file's fields, with the ball values it adds.
struct Reader : JsonFields {
  // Accepts the powers of two from 2 to 2048 and leaves the output untouched on a fault. A number
  // written as 2.0 is refused too, since the JSON library holds it as floating point.
  bool Value(const json& obj, const char* key, const std::string& where, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(where + "." + key, "missing");
    if (!it->is_number_integer()) return Fail(where + "." + key, "not a whole number");
    // Kept in 64 bits until the range is checked: 4294967360 cut to 32 bits would pass as 64.
    const int64_t v = it->get<int64_t>();
    // v & (v - 1) clears the lowest set bit, so it is zero only for a power of two: 64 & 63 is 0,
    // while 48 & 47 is 32.
    if (v < 2 || v > 2048 || (v & (v - 1)) != 0) return Fail(where + "." + key, std::to_string(v) + " is not a ball value");
    out = static_cast<int>(v);
    return true;
  }
};

}  // namespace

bool ParseSecondCourse(const std::string& text, const std::string& file, SecondCourseData& out, std::string& error) {
  out = SecondCourseData{};
  Reader r{{file, error, 1e5}};
  // The last argument turns exceptions off; bad syntax comes back as a discarded value, tested
  // next.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return r.Fail("document", "not valid JSON");
  if (!doc.is_object()) return r.Fail("document", "not a JSON object");
  if (auto it = doc.find("name"); it != doc.end() && it->is_string()) out.name = it->get<std::string>();

  if (!r.TrackPath(doc, out.path)) return false;
  // Relies on TrackPath passing only paths of at least two points.
  const glm::vec2 a = out.path[out.path.size() - 2], b = out.path.back();
  if (a.x != 0.0f || b.x != 0.0f) return r.Fail("path", "the last stretch must run straight along x 0");
  if (!r.Number(doc, "finish", "course", out.finish)) return false;
  // With a last stretch from 220 to 420, a finish at 330 needs track up to 400 and passes; 350 is
  // the furthest that fits.
  if (out.finish <= a.y || out.finish + D::RUN_OUT > b.y)
    return r.Fail("finish", "must lie on the last stretch with " + std::to_string(static_cast<int>(D::RUN_OUT)) +
                                " units of track after it");
  const float start = out.path.front().y;
  // Must follow the reading of the finish, which it uses as an open end: a z equal to the start
  // passes, one equal to the finish does not. An x of exactly 7 passes.
  auto onTrack = [&](float z, float x, const std::string& where) {
    if (z < start || z >= out.finish) return r.Fail(where + ".z", std::to_string(z) + " is off the track");
    if (std::abs(x) > D::STEER_LIMIT) return r.Fail(where + ".x", "beyond the ball's reach of 7");
    return true;
  };

  const bool ok =
      r.Each(doc, "balls",
             [&](const json& e, const std::string& where) {
               D::Ball ball{};
               float count = 1, every = 0;
               if (!r.Number(e, "z", where, ball.z) || !r.Number(e, "x", where, ball.x) ||
                   !r.Value(e, "value", where, ball.value) || !r.Number(e, "count", where, count, false) ||
                   !r.Number(e, "every", where, every, false))
                 return false;
               // The count is read as a float, so a fraction such as 2.5 has to be refused here.
               if (count < 1 || count > 50 || count != std::floor(count)) return r.Fail(where + ".count", "not 1 … 50");
               // z 20 with count 2 and every 14 gives balls at 20 and 34. The copies are checked
               // one by one, as a later one may run past the finish.
               for (int i = 0; i < static_cast<int>(count); ++i) {
                 D::Ball copy = ball;
                 copy.z += every * static_cast<float>(i);
                 if (!onTrack(copy.z, copy.x, where)) return false;
                 out.balls.push_back(copy);
               }
               return true;
             }) &&
      r.Each(doc, "pairs",
             [&](const json& e, const std::string& where) {
               D::Pair pair{};
               if (!r.Number(e, "z", where, pair.z) || !r.Number(e, "x", where, pair.x) ||
                   !r.Value(e, "value", where, pair.value) || !r.Value(e, "popup", where, pair.popup))
                 return false;
               // Both balls must be on the track: with the finish at 330, a pair at 327.5 is
               // refused because its second ball would stand at 330.
               if (!onTrack(pair.z, pair.x, where) || !onTrack(pair.z + D::PAIR_GAP, pair.x, where)) return false;
               out.pairs.push_back(pair);
               return true;
             }) &&
      r.Each(doc, "obstacles",
             [&](const json& e, const std::string& where) {
               D::Obstacle o{};
               if (!r.Number(e, "z", where, o.z) || !r.Number(e, "x", where, o.x) || !r.Number(e, "width", where, o.width))
                 return false;
               if (o.width <= 0.0f || o.width > 2 * D::TRACK_EDGE) return r.Fail(where + ".width", "not 0 … 16");
               if (!onTrack(o.z, o.x, where)) return false;
               auto kill = e.find("kill");
               if (kill != e.end() && !kill->is_boolean()) return r.Fail(where + ".kill", "not true or false");
               // The type test above has to come first, since get<bool> throws on any other type.
               o.kill = kill != e.end() && kill->get<bool>();
               out.obstacles.push_back(o);
               return true;
             }) &&
      r.Each(doc, "water", [&](const json& e, const std::string& where) {
        D::Water w{};
        if (!r.Number(e, "from", where, w.from) || !r.Number(e, "to", where, w.to)) return false;
        if (!(w.from < w.to) || w.from < start || w.to >= out.finish)
          return r.Fail(where, "must run forward and end before the finish line");
        if (auto x = e.find("x"); x != e.end()) {
          if (!x->is_array() || x->size() != 2 || !(*x)[0].is_number() || !(*x)[1].is_number())
            return r.Fail(where + ".x", "not a [left, right] pair");
          w.left = std::max((*x)[0].get<float>(), -D::TRACK_EDGE);
          w.right = std::min((*x)[1].get<float>(), D::TRACK_EDGE);
          // Tested after the clamp, so a pool wholly outside the track, such as [9, 12], is
          // refused as well.
          if (!(w.left < w.right)) return r.Fail(where + ".x", "left must be below right");
        }
        // Measures the free width on either side of the pool within ±7; one wide enough side will
        // do. [-8, 0] leaves 0 and 7 and passes, [-5, 5] leaves 2 and 2 and is refused.
        const float laneLeft = std::max(0.0f, w.left - -D::STEER_LIMIT);
        const float laneRight = std::max(0.0f, D::STEER_LIMIT - w.right);
        if (std::max(laneLeft, laneRight) < D::MIN_LANE)
          return r.Fail(where + ".x", "leaves no lane of 3 units within the ball's reach");
        out.water.push_back(w);
        return true;
      });
  return ok;
}

// Keep these numbers within the parser's rules when changing them: the finish at 120 plus 70 of
// run-out ends at 190, short of the path's end at 200.
SecondCourseData FallbackSecondCourse() {
  SecondCourseData c;
  c.name = "Fallback";
  c.path = {{0.0f, -20.0f}, {0.0f, 200.0f}};
  c.finish = 120.0f;
  c.balls = {{20.0f, 0.0f, 2}, {40.0f, 0.0f, 4}, {60.0f, 0.0f, 8}};
  return c;
}
