/*
 * Draws a course description from above in two passes over its groups. The first pass finds the
 * stretch of z to show, which together with the width fixes the canvas height; the second paints.
 * Painter carries the far edge and the scale, and its shapes turn scene units into pixels through
 * ToPixel, so a larger z lies higher in the picture. Paint order is the layering: road goes down
 * first, obstacles and balls over it, the waypoint path last.
 */
#include "MapPreview.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/image/BallPalette.h"
#include "scenes/RunnerPrefabs.h"

namespace {

using Colour = glm::vec4;

constexpr float ROAD_CUBE_WIDTH = 2 * RunnerPrefabs::ROAD_HALF_WIDTH;  // at scale 32
constexpr float ROAD_CUBE_LENGTH = 14.75f;                               // at scale 32
// A pipe with z scale 30 is 11.195 units long, one with 60 is 22.39.
constexpr float PIPE_UNIT = 11.195f / 30.0f;  // pipe length per unit of its z scale
constexpr float PIPE_WIDTH = 3.0f;
constexpr float SAW_RADIUS = 2.0f;
constexpr float SAW_RAIL_BACK = 5.5f;   // the rail reaches this far toward the start …
constexpr float SAW_RAIL_AHEAD = 2.0f;  // … and this far toward the finish
constexpr float SAW_RAIL_WIDTH = 0.4f;
// The 11 steps must agree with the stair loop in Draw, because this length is what reserves room
// for them above the finish line.
constexpr float STAIR_END = RunnerPrefabs::STAIR_START + 11 * RunnerPrefabs::STAIR_DEPTH;
constexpr float EDGE = 1.5f;  // scene units of water kept beyond both ends

constexpr Colour OUTLINE{0.1f, 0.12f, 0.16f, 0.55f};
constexpr Colour FINISH_TINT{1.0f, 0.95f, 0.7f, 0.35f};
constexpr Colour PATH{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Colour DARK{0.08f, 0.08f, 0.1f, 1.0f};
constexpr Colour LIGHT{1.0f, 1.0f, 1.0f, 1.0f};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// A missing key, a value that is not an array and an array of another size than three all give the
// fallback. The size is checked before the elements are read.
Vec3 Read(const CourseJson& t, const char* key, Vec3 fallback) {
  auto it = t.find(key);
  if (it == t.end() || !it->is_array() || it->size() != 3) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The child must have a "transform", as at() offers no fallback for it; only the position inside
// may be absent, which then reads as the origin.
Vec3 Position(const CourseJson& child) { return Read(child.at("transform"), "position", {}); }
Vec3 Scale(const CourseJson& child) { return Read(child.at("transform"), "scale", {1, 1, 1}); }

// A missing group or child list counts as empty, so a course without pipes, say, needs no special
// case. Children come in array order, which the waypoint path depends on.
void EachChild(const CourseJson& course, const char* group, const std::function<void(const CourseJson&)>& f) {
  auto g = course.find(group);
  if (g == course.end()) return;
  auto c = g->find("children");
  if (c == g->end() || !c->is_array()) return;
  for (const auto& child : *c) f(child);
}

Vec3 GroupPosition(const CourseJson& course, const char* group) {
  auto g = course.find(group);
  if (g == course.end() || !g->contains("transform")) return {};
  return Read(g->at("transform"), "position", {});
}

// Dark text on light colours, light text on dark ones.
Colour TextOn(Colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.55f ? DARK : LIGHT; }

// Keeps a reference to the canvas, which must outlive it. Callers pass scene units; outlines,
// discs and lines are held to at least one pixel so that they survive at small widths.
class Painter {
 public:
  Painter(sph::Canvas& canvas, float farZ, float scale) : canvas_(canvas), farZ_(farZ), scale_(scale) {}

  glm::vec2 At(float x, float z) const { return MapPreview::ToPixel(x, z, farZ_, scale_); }
  float Px(float units) const { return units * scale_; }

  // A box seen from above: `width` across, `length` along z, centred on (x, z).
  void Box(float x, float z, float width, float length, Colour fill, bool outline) {
    // Picture y grows as z falls, so the top left corner takes the larger z. With farZ 20 and 10
    // pixels a unit, a box at (0, 10), 4 wide and 6 long, runs from pixel (100, 70) to (140, 130).
    glm::vec2 a = At(x - width / 2, z + length / 2), b = At(x + width / 2, z - length / 2);
    canvas_.FillRect(a.x, a.y, b.x, b.y, fill);
    if (!outline) return;
    // The four strips lie inside the box, so an outline does not widen the piece or cover its
    // neighbour.
    const float t = std::max(1.0f, Px(0.12f));
    canvas_.FillRect(a.x, a.y, b.x, a.y + t, OUTLINE);
    canvas_.FillRect(a.x, b.y - t, b.x, b.y, OUTLINE);
    canvas_.FillRect(a.x, a.y, a.x + t, b.y, OUTLINE);
    canvas_.FillRect(b.x - t, a.y, b.x, b.y, OUTLINE);
  }

  void Disc(float x, float z, float radius, Colour fill) {
    glm::vec2 c = At(x, z);
    canvas_.FillDisc(c.x, c.y, std::max(1.0f, Px(radius)), fill);
    canvas_.Ring(c.x, c.y, std::max(1.0f, Px(radius)), std::max(1.0f, Px(0.1f)), OUTLINE);
  }

  void Segment(float x0, float z0, float x1, float z1, float width, Colour colour) {
    glm::vec2 a = At(x0, z0), b = At(x1, z1);
    canvas_.Line(a.x, a.y, b.x, b.y, std::max(1.0f, Px(width)), colour);
  }

  // A value written inside a circle of `radius` units, as large as fits.
  void Value(int value, float x, float z, float radius, Colour on) {
    const std::string text = std::to_string(value);
    const float r = Px(radius);
    // The tighter of two limits decides: 1.6 radii for the width of the digits and 1.1 radii for
    // their height. The cast rounds down to a whole size; the floor of 1 keeps a number on tiny
    // circles even where it no longer fits.
    const int size = std::max(1, static_cast<int>(std::min(1.6f * r / static_cast<float>(sph::Canvas::DigitsWidth(text, 1)),
                                                           1.1f * r / sph::Canvas::GLYPH_HEIGHT)));
    glm::vec2 c = At(x, z);
    canvas_.Digits(text, c.x, c.y, size, TextOn(on));
  }

 private:
  sph::Canvas& canvas_;
  float farZ_, scale_;
};

}  // namespace

glm::vec2 MapPreview::ToPixel(float x, float z, float farZ, float pixelsPerUnit) {
  // The left edge is x −12, so at 20 pixels a unit x 0 falls on pixel 240 and x 12 on 480.
  return {(x + HALF_SPAN) * pixelsPerUnit, (farZ - z) * pixelsPerUnit};
}

std::optional<sph::Canvas> MapPreview::Draw(const CourseJson& course, int width, std::string& error) {
  // Clamped before the scale is taken from it, since the height and all drawing follow from that
  // scale.
  width = std::clamp(width, MIN_WIDTH, MAX_WIDTH);
  const float scale = static_cast<float>(width) / (2 * HALF_SPAN);
  const Vec3 finish = GroupPosition(course, "finish");
  // Waypoints are placed relative to this group position, while the children of the other groups
  // are used as they stand.
  const Vec3 way = GroupPosition(course, "way");
  const bool hasFinish = course.contains("finish") && !course.at("finish").at("children").empty();

  // The drawn stretch of z: everything placed, the stair beyond the line.
  float nearZ = 0, farZ = 0;
  // Both ends start at 0, so z 0 stays in the picture. Only `from` can lower the near end and only
  // `to` can raise the far one, so pass them in that order.
  auto reach = [&](float from, float to) {
    nearZ = std::min(nearZ, from);
    farZ = std::max(farZ, to);
  };
  for (const char* g : {"road", "finish"})
    EachChild(course, g, [&](const CourseJson& c) {
      const float half = ROAD_CUBE_LENGTH * Scale(c).z / 32 / 2;
      reach(Position(c).z - half, Position(c).z + half);
    });
  for (const char* g : {"thorn", "ball", "roll", "track", "bridge"})
    EachChild(course, g, [&](const CourseJson& c) { reach(Position(c).z - SAW_RAIL_BACK, Position(c).z + SAW_RADIUS); });
  EachChild(course, "way", [&](const CourseJson& c) { reach(way.z + Position(c).z, way.z + Position(c).z); });
  // The stair has no children of its own to measure, so its length is added here.
  if (hasFinish) reach(finish.z, finish.z + STAIR_END);
  nearZ -= EDGE;
  farZ += EDGE;
  const double height = std::ceil(static_cast<double>(farZ - nearZ) * scale);
  // A NaN compares false with the limit and would pass without the isfinite test. At 320 pixels
  // wide the limit allows about 2457 units.
  if (!std::isfinite(height) || height > MAX_HEIGHT) {
    error = "the course is " + std::to_string(static_cast<long long>(farZ - nearZ)) +
            " units long: at this width its picture would be taller than " + std::to_string(MAX_HEIGHT) +
            " pixels; give a smaller --width";
    return std::nullopt;
  }

  // The canvas starts as water, so gaps are simply the places no later shape covers.
  sph::Canvas out(width, static_cast<int>(height), RunnerPrefabs::WATER_COLOUR);
  Painter p(out, farZ, scale);

  EachChild(course, "road", [&](const CourseJson& c) {
    const Vec3 at = Position(c), s = Scale(c);
    p.Box(at.x, at.z, ROAD_CUBE_WIDTH * s.x / 32, ROAD_CUBE_LENGTH * s.z / 32, RunnerPrefabs::ROAD_COLOUR, true);
  });
  EachChild(course, "finish", [&](const CourseJson& c) {
    const Vec3 at = Position(c), s = Scale(c);
    p.Box(at.x, at.z, ROAD_CUBE_WIDTH * s.x / 32, ROAD_CUBE_LENGTH * s.z / 32, RunnerPrefabs::ROAD_COLOUR, true);
    // The translucent tint goes over the road colour just painted, without a second outline.
    p.Box(at.x, at.z, ROAD_CUBE_WIDTH * s.x / 32, ROAD_CUBE_LENGTH * s.z / 32, FINISH_TINT, false);
  });
  EachChild(course, "track", [&](const CourseJson& c) {
    const Vec3 at = Position(c), s = Scale(c);
    // A track's scale is its size in units, not a multiple of 1/32 as for the cubes.
    p.Box(at.x, at.z, s.x, s.z, RunnerPrefabs::TRACK_COLOUR, true);
  });
  EachChild(course, "bridge", [&](const CourseJson& c) {
    // A pipe's position is its far end; it reaches back toward the start.
    const Vec3 end = Position(c);
    const float length = Scale(c).z * PIPE_UNIT;
    // A pipe ending at z 50 with scale 60 is centred at 38.805 and reaches back to 27.61.
    p.Box(end.x, end.z - length / 2, PIPE_WIDTH, length, RunnerPrefabs::PIPE_COLOUR, true);
  });

  if (hasFinish) {
    // The finish line as a chequered band, then the stair of value blocks.
    const int squares = 16;
    const float w = ROAD_CUBE_WIDTH / squares;
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < squares; ++i) {
        const float x = -RunnerPrefabs::ROAD_HALF_WIDTH + w * (static_cast<float>(i) + 0.5f);
        // The two rows are centred half a square before and after the line, so the band straddles
        // it; adding the row to the index shifts the colours by one square.
        p.Box(x, finish.z + (row - 0.5f) * w, w, w, (i + row) % 2 ? DARK : LIGHT, false);
      }
    for (int k = 0; k < 11; ++k) {
      const float z = finish.z + RunnerPrefabs::STAIR_START + RunnerPrefabs::STAIR_DEPTH * (static_cast<float>(k) + 0.5f);
      const Colour c = sph::BallPalette::ColourAt(k);
      p.Box(0, z, ROAD_CUBE_WIDTH, RunnerPrefabs::STAIR_DEPTH, c, true);
      // The shift gives 2 for the first block and 2048 for the eleventh.
      p.Value(2 << k, 0, z, RunnerPrefabs::STAIR_DEPTH * 0.45f, c);
    }
  }

  EachChild(course, "thorn", [&](const CourseJson& c) {
    const Vec3 at = Position(c);
    p.Segment(at.x, at.z - SAW_RAIL_BACK, at.x, at.z + SAW_RAIL_AHEAD, SAW_RAIL_WIDTH, RunnerPrefabs::RAIL_COLOUR);
    p.Disc(at.x, at.z, SAW_RADIUS, RunnerPrefabs::SAW_COLOUR);
    p.Disc(at.x, at.z, SAW_RADIUS * 0.3f, RunnerPrefabs::RAIL_COLOUR);
  });
  EachChild(course, "roll", [&](const CourseJson& c) {
    const Vec3 at = Position(c);
    // The scale is the stone's diameter.
    const float radius = Scale(c).x / 2;
    if (c.contains("distance")) {
      // The trigger across the road, dashed, and a tie to the stone it releases.
      const float z = c.at("distance").get<float>();
      // Dashes one unit long start every two units, leaving equal gaps.
      for (float x = -RunnerPrefabs::ROAD_HALF_WIDTH; x < RunnerPrefabs::ROAD_HALF_WIDTH; x += 2.0f)
        p.Segment(x, z, x + 1.0f, z, 0.35f, RunnerPrefabs::STONE_COLOUR);
      p.Segment(at.x, z, at.x, at.z, 0.15f, RunnerPrefabs::STONE_COLOUR);
    }
    // Painted after the tie so that the stone covers its end.
    p.Disc(at.x, at.z, radius, RunnerPrefabs::STONE_COLOUR);
  });
  EachChild(course, "ball", [&](const CourseJson& c) {
    const Vec3 at = Position(c);
    const int value = c.at("tag").get<int>();
    const float radius = RunnerPrefabs::BALL_RADIUS * Scale(c).x;
    const Colour colour = sph::BallPalette::ColourFor(value);
    p.Disc(at.x, at.z, radius, colour);
    p.Value(value, at.x, at.z, radius, colour);
  });

  // The ball's path through the waypoints, in travel order.
  bool first = true;
  Vec3 last;
  EachChild(course, "way", [&](const CourseJson& c) {
    const Vec3 at = Position(c);
    const Vec3 w{way.x + at.x, way.y + at.y, way.z + at.z};
    // The first waypoint has no predecessor, so it gets only its ring.
    if (!first) p.Segment(last.x, last.z, w.x, w.z, 0.15f, PATH);
    const glm::vec2 px = p.At(w.x, w.z);
    out.Ring(px.x, px.y, std::max(2.0f, p.Px(0.6f)), std::max(1.0f, p.Px(0.2f)), PATH);
    last = w;
    first = false;
  });
  return out;
}
