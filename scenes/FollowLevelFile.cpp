/*
 * Turns a follow level's JSON text into FollowLevelData, stopping at the first fault. The path and
 * the finish line are read first, since balls, obstacles and water are all checked against the
 * span between start and finish. Entries are stored as they pass, so after a failure the output
 * can be partly filled and should be replaced whole, for which FallbackFollowLevel gives a
 * complete level.
 */
#include "scenes/FollowLevelFile.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "scenes/JsonFields.h"

using json = nlohmann::json;

namespace {

using Reader = JsonFields;

bool IsBallValue(int v) { return v >= 2 && v <= 2048 && (v & (v - 1)) == 0; }

}  // namespace

bool ParseFollowLevel(const std::string& text, const std::string& file, FollowLevelData& out, std::string& error) {
  using D = FollowLevelData;
  out = D{};
  Reader r{file, error, 1e5};
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return r.Fail("document", "not valid JSON");
  if (!doc.is_object()) return r.Fail("document", "not a JSON object");
  if (auto it = doc.find("name"); it != doc.end() && it->is_string()) out.name = it->get<std::string>();

  if (!r.TrackPath(doc, out.path)) return false;
  const glm::vec2 last = out.path.back(), beforeLast = out.path[out.path.size() - 2];
  if (last.x != beforeLast.x) return r.Fail("path", "the last stretch must be straight (its two points share x)");

  if (!r.Number(doc, "finish", "document", out.finish)) return false;
  // The fallback level's numbers show the limit: its path ends at 200, so the finish may lie at
  // 130 at the latest, and its 120 fits.
  if (out.finish <= beforeLast.y || out.finish > last.y - D::RUN_OUT)
    return r.Fail("finish", "must lie on the last stretch, at least " + std::to_string(static_cast<int>(D::RUN_OUT)) +
                                " units before its end");
  const float start = out.path.front().y;
  // Both ends are excluded, so an item exactly on the start or the finish line is refused.
  auto onTrack = [&](float z, float x, const std::string& where) {
    if (z <= start || z >= out.finish) return r.Fail(where + ".z", "not between the start and the finish line");
    if (std::abs(x) > D::STEER_LIMIT) return r.Fail(where + ".x", "outside the ball's reach of ±7");
    return true;
  };

  bool ok = r.Each(doc, "balls", [&](const json& b, const std::string& where) {
    float z = 0, x = 0, value = 0, count = 1, every = 0;
    if (!r.Number(b, "z", where, z) || !r.Number(b, "x", where, x) || !r.Number(b, "value", where, value) ||
        !r.Number(b, "count", where, count, false) || !r.Number(b, "every", where, every, false))
      return false;
    // The value was read as a float, and the cast to int and back exposes a fraction: 2.5 becomes
    // 2, which differs, so it is refused. A value written as 2.0 is accepted.
    const int v = static_cast<int>(value);
    if (static_cast<float>(v) != value || !IsBallValue(v))
      return r.Fail(where + ".value", std::to_string(value) + " is not a ball value");
    if (count < 1 || count > 50 || std::floor(count) != count) return r.Fail(where + ".count", "must be 1 … 50");
    // Repeats without a step would all stand at one z, and a negative step would run them back
    // towards the start.
    if (count > 1 && every <= 0) return r.Fail(where + ".every", "must be above 0 for a repeated ball");
    for (int i = 0; i < static_cast<int>(count); ++i) {
      const float zi = z + every * static_cast<float>(i);
      if (!onTrack(zi, x, where)) return false;
      out.balls.push_back({zi, x, v});
    }
    return true;
  });
  if (!ok) return false;

  ok = r.Each(doc, "obstacles", [&](const json& o, const std::string& where) {
    // An obstacle that gives no width is 4 wide, and it ends the run only when the file says so.
    D::Obstacle ob{0, 0, 4, false};
    if (!r.Number(o, "z", where, ob.z) || !r.Number(o, "x", where, ob.x) || !r.Number(o, "width", where, ob.width, false))
      return false;
    if (ob.width <= 0 || ob.width > 2 * D::TRACK_EDGE) return r.Fail(where + ".width", "must be above 0 and at most 16");
    if (auto k = o.find("kill"); k != o.end()) {
      if (!k->is_boolean()) return r.Fail(where + ".kill", "not true or false");
      ob.kill = k->get<bool>();
    }
    if (!onTrack(ob.z, ob.x, where)) return false;
    out.obstacles.push_back(ob);
    return true;
  });
  if (!ok) return false;

  return r.Each(doc, "water", [&](const json& w, const std::string& where) {
    D::Water water;
    if (!r.Number(w, "from", where, water.from) || !r.Number(w, "to", where, water.to)) return false;
    if (water.to <= water.from) return r.Fail(where, "\"to\" must be beyond \"from\"");
    if (water.from <= start || water.to >= out.finish) return r.Fail(where, "not between the start and the finish line");
    if (auto x = w.find("x"); x != w.end()) {
      if (!x->is_array() || x->size() != 2 || !(*x)[0].is_number() || !(*x)[1].is_number())
        return r.Fail(where + ".x", "not a [left, right] pair");
      water.left = (*x)[0].get<float>();
      water.right = (*x)[1].get<float>();
      if (!std::isfinite(water.left) || !std::isfinite(water.right) || water.right <= water.left ||
          water.left < -D::TRACK_EDGE || water.right > D::TRACK_EDGE)
        return r.Fail(where + ".x", "must be left < right within ±8");
    }
    // Water [-8, 0] leaves 0 on the left and 7 on the right, so it passes. Water over the whole
    // width leaves 0 on both sides and is refused. The clamp turns a negative remainder, where the
    // water reaches past ±7, into no lane.
    const float laneLeft = std::max(0.0f, water.left + D::STEER_LIMIT);    // reach left of the water
    const float laneRight = std::max(0.0f, D::STEER_LIMIT - water.right);  // reach right of it
    if (std::max(laneLeft, laneRight) < D::MIN_LANE)
      return r.Fail(where + ".x", "leaves no lane of 3 units within the ball's reach");
    out.water.push_back(water);
    return true;
  });
}

// Built directly, without ParseFollowLevel's checks, so edits must keep its rules by hand. The
// balls have the values 2, 4, 8 and 16 at z 20, 40, 60 and 80, all before the finish line.
FollowLevelData FallbackFollowLevel() {
  FollowLevelData d;
  d.name = "Fallback";
  d.path = {{0.0f, -30.0f}, {0.0f, 200.0f}};
  d.finish = 120.0f;
  for (int i = 0; i < 4; ++i) d.balls.push_back({20.0f + 20.0f * static_cast<float>(i), 0.0f, 2 << i});
  return d;
}
