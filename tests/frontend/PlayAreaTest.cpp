// The 9:16 play area inside windows of every shape, and the 3D view widened
// from it to the whole window.
#include "frontend/PlayArea.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

// A point of the play area's clip space (x, y in -1 … 1) in window pixels
// after the widening.
glm::vec2 WindowPixel(const PlayArea& a, glm::ivec2 window, glm::vec2 ndc, float w = 1.0f) {
  const glm::vec4 clip = a.AreaToWindowClip(window) * glm::vec4(ndc * w, 0.5f * w, w);
  const glm::vec2 n = glm::vec2(clip) / clip.w;
  return (n + 1.0f) * 0.5f * glm::vec2(window);
}

TEST(PlayArea, TheWidenedViewPutsThePlayAreaInItsPlace) {
  struct Case {
    glm::ivec2 window;
    glm::ivec2 origin, size;
  };
  const Case cases[] = {
      {{720, 1280}, {0, 0}, {720, 1280}},     // a phone: nothing to widen
      {{1280, 720}, {437, 0}, {405, 720}},    // landscape: room at both sides
      {{720, 1600}, {0, 160}, {720, 1280}},   // taller: room above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    const PlayArea a = PlayArea::For(c.window);
    EXPECT_EQ(a.origin, c.origin);
    EXPECT_EQ(a.size, c.size);
    // Corners and centre, also for a point with a perspective divide.
    for (float w : {1.0f, 7.5f}) {
      const glm::vec2 lo = WindowPixel(a, c.window, {-1, -1}, w), hi = WindowPixel(a, c.window, {1, 1}, w);
      EXPECT_NEAR(lo.x, c.origin.x, 1e-3f);
      EXPECT_NEAR(lo.y, c.origin.y, 1e-3f);
      EXPECT_NEAR(hi.x, c.origin.x + c.size.x, 1e-3f);
      EXPECT_NEAR(hi.y, c.origin.y + c.size.y, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace sph
