#include "MapPreview.h"

#include <gtest/gtest.h>

#include <string>

#include "level/Maker.h"
#include "platform/image/BallPalette.h"
#include "scenes/RunnerPrefabs.h"

namespace {

using nlohmann::json;

// Start, a road with a 4 ball, a 30-unit canyon, a road with a saw and a
// stone, then the finish: each kind of piece once, at known places.
constexpr const char* MAP = R"([
    {"tag": "start"},
    {"tag": "road", "balls": [{"tag": 4, "x": 4, "y": 7}]},
    {"tag": "canyon", "size": 30},
    {"tag": "road", "thorns": [{"x": -4, "y": 7}], "rolls": [{"x": 5, "y": 10, "size": 2, "up": 20}]},
    {"tag": "finish", "offset": 0}])";

struct Drawn {
  sph::Canvas canvas;
  float farZ = 0;
  float scale = 0;

  // The colour at scene (x, z), rounded to 8 bits per channel.
  glm::vec4 At(float x, float z) const {
    glm::vec2 p = MapPreview::ToPixel(x, z, farZ, scale);
    return canvas.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

Drawn Draw(int width) {
  Maker maker;
  std::string error;
  auto canvas = MapPreview::Draw(maker.TransformTranslater(json::parse(MAP)), width, error);
  EXPECT_TRUE(canvas) << error;
  const float scale = static_cast<float>(width) / (2 * MapPreview::HALF_SPAN);
  // The top edge is the last waypoint (three cubes beyond the last of the
  // four finish cubes) plus the margin.
  const float finishZ = 7.375f + 14.75f + 30 + 14.75f;
  const float farZ = finishZ + 7.375f + 3 * 14.75f + 44.25f + 1.5f;
  return {*canvas, farZ, scale};
}

glm::vec4 Bytes(glm::vec4 c) { return glm::round(c * 255.0f) / 255.0f; }

TEST(MapPreviewTest, PiecesAreDrawnWhereTheCourseHasThem) {
  const Drawn d = Draw(480);
  EXPECT_EQ(d.canvas.Width(), 480);
  EXPECT_NEAR(d.canvas.Height(), (d.farZ + 1.5f + 7.375f) * d.scale, 1.0f);
  const float road2 = 7.375f + 14.75f + 30;  // where the second road piece begins
  struct Case {
    const char* what;
    float x, z;
    glm::vec4 colour;
  } cases[] = {
      {"road of the start cube", -6, 0, RunnerPrefabs::ROAD_COLOUR},
      {"water beside the road", -10, 0, RunnerPrefabs::WATER_COLOUR},
      {"the 4 ball, off its digits", 4.4f, 7.375f + 7, sph::BallPalette::ColourFor(4)},
      {"water in the canyon", -3, 7.375f + 14.75f + 15, RunnerPrefabs::WATER_COLOUR},
      {"the saw's blade", -4 + 1.6f, road2 + 7, RunnerPrefabs::SAW_COLOUR},
      {"the rolling stone", 5.7f, road2 + 10, RunnerPrefabs::STONE_COLOUR},
      {"the stair's 2 block, off its digits", -6, road2 + 14.75f + 14 + 2, sph::BallPalette::ColourFor(2)},
      {"the stair's 2048 block", -6, road2 + 14.75f + 14 + 42, sph::BallPalette::ColourFor(2048)},
  };
  for (const Case& c : cases) EXPECT_EQ(d.At(c.x, c.z), Bytes(c.colour)) << c.what;
  // The stone's trigger is dashed across the road 20 units before it.
  int dashes = 0;
  for (float x = -7.5f; x < 7.5f; x += 0.25f) dashes += d.At(x, road2 + 10 - 20) == Bytes(RunnerPrefabs::STONE_COLOUR);
  EXPECT_GT(dashes, 20);
  EXPECT_LT(dashes, 50);
}

TEST(MapPreviewTest, WidthSetsTheScale) {
  const Drawn narrow = Draw(120), wide = Draw(360);
  EXPECT_EQ(narrow.canvas.Width(), 120);
  EXPECT_EQ(wide.canvas.Width(), 360);
  EXPECT_NEAR(wide.canvas.Height(), 3.0 * narrow.canvas.Height(), 3.0);
}

TEST(MapPreviewTest, ACourseTooLongToDrawIsRefused) {
  Maker maker;
  std::string error;
  auto canvas = MapPreview::Draw(
      maker.TransformTranslater(json::parse(R"([{"tag": "canyon", "size": 100000}, {"tag": "road"}])")), 240, error);
  EXPECT_FALSE(canvas);
  EXPECT_NE(error.find("smaller --width"), std::string::npos) << error;
}

}  // namespace
