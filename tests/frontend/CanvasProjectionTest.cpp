/*
 * Checks how CanvasProjection turns a window size and a width-or-height match into a scale factor
 * and a canvas size, against a 720 × 1280 reference. Known window points are then mapped to canvas
 * units, screen pixels and clip space, so that a flipped or stretched axis shows. A window of no
 * size must still give finite results.
 */
#include "frontend/CanvasProjection.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

TEST(CanvasProjection, ScaleAndCanvasSizeForWindowShapes) {
  struct Case {
    glm::ivec2 window;
    float match;
    float scale;
    glm::vec2 canvas;
  };
  const Case cases[] = {
      {{720, 1280}, 0.0f, 1.0f, {720, 1280}},
      {{360, 640}, 0.0f, 0.5f, {720, 1280}},
      {{1080, 1280}, 0.0f, 1.5f, {720, 853.333f}},   // wide window, width matched: less height
      {{1080, 1280}, 1.0f, 1.0f, {1080, 1280}},       // height matched: more width
      {{1440, 1280}, 0.5f, 1.41421f, {1018.23f, 905.097f}},  // log blend: sqrt(2 × 1)
      {{720, 1920}, 0.0f, 1.0f, {720, 1920}},        // tall phone shows more height
  };
  for (const Case& c : cases) {
    const CanvasProjection p(c.window, c.match);
    EXPECT_NEAR(p.scaleFactor(), c.scale, 1e-4f) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(p.canvasSize().x, c.canvas.x, 1e-2f);
    EXPECT_NEAR(p.canvasSize().y, c.canvas.y, 1e-2f);
  }
}

TEST(CanvasProjection, WindowCornersMapToCanvasCornersAndClipSpace) {
  const CanvasProjection p({360, 640});
  // SDL's top-left is the canvas's top-left, (0, height) in canvas units.
  EXPECT_EQ(p.WindowToCanvas({0, 0}), glm::vec2(0, 1280));
  EXPECT_EQ(p.WindowToCanvas({360, 640}), glm::vec2(720, 0));
  // Only y is flipped: at scale 0.5, x is 90 / 0.5 = 180 and y is (640 - 480) / 0.5 = 320.
  EXPECT_EQ(p.WindowToCanvas({90, 480}), glm::vec2(180, 320));
  // Screen pixels keep y up, so the canvas's top right lands at (360, 640), not at (360, 0) as in
  // SDL's coordinates.
  EXPECT_EQ(p.CanvasToScreen({720, 1280}), glm::vec2(360, 640));
  const glm::vec4 lo = p.CanvasToClip() * glm::vec4(0, 0, 0, 1), hi = p.CanvasToClip() * glm::vec4(720, 1280, 0, 1);
  EXPECT_NEAR(lo.x, -1.0f, 1e-6f);
  EXPECT_NEAR(lo.y, -1.0f, 1e-6f);
  EXPECT_NEAR(hi.x, 1.0f, 1e-6f);
  EXPECT_NEAR(hi.y, 1.0f, 1e-6f);
}

TEST(CanvasProjection, DegenerateWindowDoesNotDivideByZero) {
  const CanvasProjection p({0, 0});
  EXPECT_GT(p.scaleFactor(), 0.0f);
  EXPECT_TRUE(std::isfinite(p.canvasSize().x) && std::isfinite(p.canvasSize().y));
}

}  // namespace
}  // namespace sph
