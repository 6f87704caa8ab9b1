#include "frontend/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace sph {
namespace {

// An empty box has lo > hi.
struct Box {
  glm::vec2 lo{1e30f}, hi{-1e30f};
  bool empty() const { return lo.x > hi.x || lo.y > hi.y; }
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Add(const Box& b) {
    if (b.empty()) return;
    Add(b.lo);
    Add(b.hi);
  }
  float Area() const { return empty() ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y); }
};

Box Merged(const Box& a, const Box& b) {
  Box m = a;
  m.Add(b);
  return m;
}

bool Overlap(const Box& a, const Box& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

// What a 3D thing covers on screen: the corners of its box projected with
// the window's view; nothing (the whole window) when a corner is at or
// behind the eye, where a projection says nothing about its extent.
std::optional<Box> Project(const glm::mat4& toClip, const glm::mat4& model, glm::ivec2 window) {
  Box box;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f);
    const glm::vec4 c = toClip * (model * corner);
    if (!(c.w > 1e-4f)) return std::nullopt;
    box.Add((glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(window));
  }
  return box;
}

// A cube of half-size `radius` around a point (labels, particles), in the model form above.
glm::mat4 Around(glm::vec3 centre, float radius) {
  glm::mat4 m(2.0f * radius);
  m[3] = glm::vec4(centre, 1.0f);
  return m;
}

// What an interface item covers, window pixels: its quad with room for
// outlines, soft edges and text shadows.
Box Covered(const UiItem& item, glm::ivec2 origin) {
  Box box;
  for (const glm::vec2& c : item.corners) box.Add(c + glm::vec2(origin));
  const float grow = std::ceil(item.outlineWidth + item.softness +
                               std::max(std::abs(item.textShadowOffset.x), std::abs(item.textShadowOffset.y)));
  box.lo -= grow;
  box.hi += grow;
  return box;
}

}  // namespace

std::vector<glm::ivec4> FrameDamage::Between(const FrameLists& drawn, const FrameLists& next) {
  const glm::ivec4 whole(0, 0, next.window.x, next.window.y);
  const DrawList &a = drawn.scene, &b = next.scene;
  if (drawn.window != next.window || !(drawn.area == next.area) || drawn.parts != next.parts ||
      !(a.camera == b.camera) || !(a.light == b.light) || a.clearColour != b.clearColour ||
      a.opaque.size() != b.opaque.size() || a.translucent.size() != b.translucent.size() ||
      a.labels.size() != b.labels.size() || a.particles.size() != b.particles.size() ||
      drawn.ui.items.size() != next.ui.items.size() || !(drawn.ui.ports == next.ui.ports) ||
      !(drawn.ports == next.ports))
    return {whole};

  std::vector<Box> boxes;
  bool everything = false;
  const glm::mat4 toClip = next.area.AreaToWindowClip(next.window) * b.camera.viewProjection;
  const auto add3d = [&](const glm::mat4& before, const glm::mat4& after) {
    for (const glm::mat4* model : {&before, &after}) {
      const std::optional<Box> box = Project(toClip, *model, next.window);
      if (!box) everything = true;
      else boxes.push_back(*box);
    }
  };
  for (const auto* items : {&a.opaque, &a.translucent}) {
    const std::vector<DrawItem>& other = items == &a.opaque ? b.opaque : b.translucent;
    for (size_t i = 0; i < items->size(); ++i)
      if (!((*items)[i] == other[i])) add3d((*items)[i].model, other[i].model);
  }
  for (size_t i = 0; i < a.labels.size(); ++i)
    if (!(a.labels[i] == b.labels[i])) {
      // A line of n characters is at most about n heights wide.
      const auto reach = [](const DrawLabel& l) { return l.size * static_cast<float>(std::to_string(l.value).size() + 1); };
      add3d(Around(a.labels[i].position, reach(a.labels[i])), Around(b.labels[i].position, reach(b.labels[i])));
    }
  for (size_t i = 0; i < a.particles.size(); ++i)
    if (!(a.particles[i] == b.particles[i]))
      add3d(Around(a.particles[i].position, a.particles[i].size), Around(b.particles[i].position, b.particles[i].size));
  for (size_t i = 0; i < next.ui.items.size(); ++i)
    if (!(drawn.ui.items[i] == next.ui.items[i])) {
      boxes.push_back(Covered(drawn.ui.items[i], drawn.area.origin));
      boxes.push_back(Covered(next.ui.items[i], next.area.origin));
    }
  if (everything) return {whole};

  // Inside the window, with the margin; then overlapping boxes merged, and
  // the closest pairs merged until few enough are left.
  const Box window{{0.0f, 0.0f}, glm::vec2(next.window)};
  std::vector<Box> kept;
  for (Box box : boxes) {
    box.lo = glm::max(glm::floor(box.lo) - static_cast<float>(MARGIN), window.lo);
    box.hi = glm::min(glm::ceil(box.hi) + static_cast<float>(MARGIN), window.hi);
    if (!box.empty() && box.Area() > 0.0f) kept.push_back(box);
  }
  // Overlapping boxes become one, so no pixel is drawn twice.
  const auto mergeOverlapping = [&] {
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < kept.size() && !merged; ++i)
        for (size_t j = i + 1; j < kept.size() && !merged; ++j)
          if (Overlap(kept[i], kept[j])) {
            kept[i] = Merged(kept[i], kept[j]);
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
    }
  };
  mergeOverlapping();
  while (kept.size() > MAX_BOXES) {
    // The pair whose merged box adds the fewest pixels.
    size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (size_t p = 0; p < kept.size(); ++p)
      for (size_t q = p + 1; q < kept.size(); ++q) {
        const float growth = Merged(kept[p], kept[q]).Area() - kept[p].Area() - kept[q].Area();
        if (growth < best) best = growth, bi = p, bj = q;
      }
    kept[bi] = Merged(kept[bi], kept[bj]);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(bj));
    mergeOverlapping();
  }
  float area = 0.0f;
  for (const Box& box : kept) area += box.Area();
  if (area > WHOLE_SHARE * window.Area()) return {whole};
  std::vector<glm::ivec4> out;
  for (const Box& box : kept)
    out.push_back({static_cast<int>(box.lo.x), static_cast<int>(box.lo.y), static_cast<int>(box.hi.x - box.lo.x),
                   static_cast<int>(box.hi.y - box.lo.y)});
  return out;
}

}  // namespace sph
