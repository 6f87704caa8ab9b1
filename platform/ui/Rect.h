#pragma once
// An axis-aligned rectangle: the min corner (x, y) and its size. In a
// RectTransform's local space the units are canvas units (reference pixels of
// the 720 × 1280 canvas); on screen they are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

namespace sph {

enum class Axis { HORIZONTAL = 0, VERTICAL = 1 };

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Inside when min <= p < max on both axes, so two rectangles that share an
  // edge never both claim a point on it.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

}  // namespace sph
