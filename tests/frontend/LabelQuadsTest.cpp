#include "frontend/LabelQuads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/FontSet.h"
#include "frontend/ScreenPoint.h"
#include "frontend/TextMeasure.h"

namespace sph {
namespace {

// A font of boxes: glyph i of GLYPHS is (px / 2 + i) wide and px + 4 tall,
// inked (with coverage 10 + 20 i) from (1, 2) to one texel short of its right
// edge and down to row px + 1.
RgbaImage BoxGlyph(std::string_view glyph, int px) {
  const int i = static_cast<int>(DigitAtlas::GLYPHS.find(glyph[0]));
  RgbaImage image;
  image.width = px / 2 + i;
  image.height = px + 4;
  image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 0);
  for (int y = 2; y <= px + 1; ++y)
    for (int x = 1; x < image.width - 1; ++x) image.pixels[static_cast<size_t>(y * image.width + x) * 4 + 3] = static_cast<uint8_t>(10 + 20 * i);
  return image;
}

// The atlas's texels as the renderer would hold them, from its uploads.
struct Texture {
  explicit Texture(int size) : size(size), texels(static_cast<size_t>(size * size), 0) {}
  void Take(DigitAtlas& atlas) {
    for (const DigitAtlas::Upload& up : atlas.uploads())
      for (int y = 0; y < up.extent.y; ++y)
        for (int x = 0; x < up.extent.x; ++x)
          texels[static_cast<size_t>((up.origin.y + y) * size + up.origin.x + x)] = up.coverage[static_cast<size_t>(y * up.extent.x + x)];
    atlas.uploads().clear();
  }
  uint8_t At(glm::ivec2 t) const { return texels[static_cast<size_t>(t.y * size + t.x)]; }
  int size;
  std::vector<uint8_t> texels;
};

TEST(DigitAtlas, LaysAValueOutInReadingOrderCentredOnWholePixels) {
  DigitAtlas atlas(BoxGlyph, 256);
  Texture texture(256);
  const DigitAtlas::Face* face = atlas.At(20);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(atlas.At(20), face) << "a size is rendered once";
  texture.Take(atlas);
  EXPECT_EQ(face->lineHeight, 24);

  struct Case {
    int value;
    const char* glyphs;
  };
  for (const Case& c : {Case{305, "305"}, Case{7, "7"}, Case{-42, "-42"}, Case{2048, "2048"}}) {
    SCOPED_TRACE(c.value);
    std::vector<DigitAtlas::Quad> quads;
    const glm::vec2 centre(100.3f, 50.7f);
    DigitAtlas::Layout(c.value, *face, centre, quads);
    const std::string_view glyphs(c.glyphs);
    ASSERT_EQ(quads.size(), glyphs.size());
    float width = 0.0f;
    for (char g : glyphs) width += static_cast<float>(face->glyphs[DigitAtlas::GLYPHS.find(g)].advance);
    const glm::vec2 lo = glm::round(centre - glm::vec2(width, 24.0f) * 0.5f);
    float pen = lo.x;
    for (size_t k = 0; k < glyphs.size(); ++k) {
      const int i = static_cast<int>(DigitAtlas::GLYPHS.find(glyphs[k]));
      const DigitAtlas::Quad& q = quads[k];
      const int advance = 10 + i;
      EXPECT_EQ(q.lo, glm::vec2(pen + 1.0f, lo.y + 2.0f)) << "glyph " << k;  // ink from row 2 to 21 of 24, y up
      EXPECT_EQ(q.size, glm::vec2(advance - 2, 20));
      EXPECT_EQ(texture.At(q.atlas), 10 + 20 * i) << "the atlas holds this glyph there";
      EXPECT_EQ(texture.At(q.atlas + glm::ivec2(q.size) - 1), 10 + 20 * i);
      EXPECT_EQ(texture.At(q.atlas - 1), 0) << "a clear border";
      pen += static_cast<float>(advance);
    }
    // The inked run sits in the middle of the line box (one texel of air each side).
    EXPECT_NEAR((quads.front().lo.x - 1.0f + quads.back().lo.x + quads.back().size.x + 1.0f) * 0.5f, centre.x, 0.5f);
  }
}

// The label drawn from the atlas is the line the font engine renders for
// the same value and size: the same glyphs in the same places.
TEST(DigitAtlas, MatchesTheFontEnginesOwnLine) {
  if (!std::filesystem::exists(FontSet::BOLD_FONT)) GTEST_SKIP() << "DejaVu font not installed";
  TextMeasure bold(FontSet::BOLD_FONT);
  ASSERT_TRUE(bold.ok()) << bold.error();
  DigitAtlas atlas([&](std::string_view g, int px) { return bold.Render(g, px); });
  Texture texture(atlas.size());
  for (int px : {7, 9, 11, 12, 23, 40}) {
    for (int value : {2048, 16, 1024, 7, 512, 32}) {
      SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(px) + " px");
      const RgbaImage line = bold.Render(std::to_string(value), px);
      const DigitAtlas::Face* face = atlas.At(px);
      ASSERT_NE(face, nullptr);
      texture.Take(atlas);
      std::vector<DigitAtlas::Quad> quads;
      // A centre that puts the line box's lower-left corner at (0, 0).
      DigitAtlas::Layout(value, *face, glm::vec2(line.width, line.height) * 0.5f, quads);
      std::vector<int> drawn(static_cast<size_t>(line.width * line.height), 0);
      for (const DigitAtlas::Quad& q : quads)
        for (int y = 0; y < static_cast<int>(q.size.y); ++y)
          for (int x = 0; x < static_cast<int>(q.size.x); ++x) {
            const int col = static_cast<int>(q.lo.x) + x, row = line.height - 1 - (static_cast<int>(q.lo.y) + y);
            ASSERT_TRUE(col >= 0 && col < line.width && row >= 0 && row < line.height);
            int& d = drawn[static_cast<size_t>(row * line.width + col)];
            d = std::max(d, static_cast<int>(texture.At(q.atlas + glm::ivec2(x, static_cast<int>(q.size.y) - 1 - y))));
          }
      int worst = 0;
      for (int i = 0; i < line.width * line.height; ++i)
        worst = std::max(worst, std::abs(drawn[static_cast<size_t>(i)] - line.pixels[static_cast<size_t>(i) * 4 + 3]));
      EXPECT_EQ(worst, 0) << "coverage apart from the engine's line";
    }
  }
}

class LabelQuadsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    list.camera.position = {0, 0, -10};
    list.camera.viewProjection = glm::perspective(glm::radians(60.0f), 720.0f / 1280.0f, 0.3f, 100.0f) *
                                 glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  }
  static DrawLabel Label(int value, glm::vec3 at, float size, glm::vec4 colour = glm::vec4(1.0f)) {
    DrawLabel l;
    l.value = value;
    l.position = at;
    l.size = size;
    l.colour = colour;
    return l;
  }
  // The pixel size a label at `at` of `size` world units takes.
  int PixelsOf(glm::vec3 at, float size) const {
    ScreenPoint p;
    EXPECT_TRUE(ScreenPoint::Of(list.camera, at, viewport, p));
    return static_cast<int>(std::lround(size * p.scale));
  }
  DrawList list;
  glm::vec2 viewport{720, 1280};
  std::vector<LabelQuad> quads;
};

TEST_F(LabelQuadsFixture, ProjectedSizedByTheirPixelsAndDepthTested) {
  DigitAtlas atlas(BoxGlyph, 512);
  const glm::vec4 gold(1.0f, 0.8f, 0.2f, 1.0f);
  list.labels = {Label(16, {0, 0, 0}, 1.0f, gold), Label(2, {-3, 2, 20}, 1.0f), Label(4, {0, 0, -20}, 1.0f),
                 Label(8, {0, 0, 60}, 0.05f)};
  LabelQuads::Build(list, viewport, atlas, quads);
  ASSERT_EQ(quads.size(), 3u) << "16 and 2; behind the camera and too small are left out";
  const int nearPx = PixelsOf({0, 0, 0}, 1.0f), farPx = PixelsOf({-3, 2, 20}, 1.0f);
  EXPECT_GT(nearPx, farPx);
  EXPECT_LT(PixelsOf({0, 0, 60}, 0.05f), LabelQuads::MIN_LABEL_PIXELS);
  // Glyph heights follow the pixel size (the box font inks px rows).
  EXPECT_EQ(quads[0].size.y, static_cast<float>(nearPx));
  EXPECT_EQ(quads[2].size.y, static_cast<float>(farPx));
  // "16" is centred on the middle of the view, in its colour, at its depth.
  const float left = quads[0].lo.x - 1.0f, right = quads[1].lo.x + quads[1].size.x + 1.0f;
  EXPECT_NEAR((left + right) * 0.5f, 360.0f, 0.5f);
  EXPECT_NEAR(quads[0].lo.y - 2.0f + (nearPx + 4) * 0.5f, 640.0f, 0.5f);
  EXPECT_EQ(quads[1].colour, gold);
  EXPECT_LT(quads[0].depth, quads[2].depth) << "nearer is smaller depth";
  EXPECT_GT(quads[2].lo.x, 360.0f) << "to the right (the camera looks down +z)";
  EXPECT_GT(quads[2].lo.y, 640.0f) << "and above";
  EXPECT_EQ(quads[0].drop, LabelQuads::Drop(nearPx));
}

TEST(LabelQuads, ShadeDropIsASixteenthAtLeastAPixel) {
  const std::pair<int, float> cases[] = {{7, 1.0f}, {23, 1.0f}, {24, 2.0f}, {40, 3.0f}, {64, 4.0f}};
  for (const auto& [px, drop] : cases) EXPECT_EQ(LabelQuads::Drop(px), drop) << px;
}

// A full atlas starts afresh once a frame; a label too big for even an
// empty atlas is left out and the others are still drawn.
TEST_F(LabelQuadsFixture, AFullAtlasStartsAfreshAndKeepsEveryLabelThatFits) {
  DigitAtlas atlas(BoxGlyph, 256);
  Texture texture(256);
  list.labels.clear();
  for (float z : {-2.0f, 0.0f, 3.0f}) list.labels.push_back(Label(2, {0, 0, z}, 0.25f));
  LabelQuads::Build(list, viewport, atlas, quads);
  ASSERT_EQ(quads.size(), 3u);
  const uint64_t before = atlas.resets();
  // Other sizes fill it up, then the first ones are wanted again.
  for (float size : {0.3f, 0.35f, 0.4f, 0.45f, 0.5f}) {
    list.labels[0].size = size;
    LabelQuads::Build(list, viewport, atlas, quads);
    ASSERT_EQ(quads.size(), 3u) << size;
  }
  EXPECT_GT(atlas.resets(), before);
  texture.Take(atlas);
  for (const LabelQuad& q : quads) EXPECT_EQ(texture.At(q.atlas), 10 + 20 * 2) << "each quad reads a '2'";
  const uint64_t settled = atlas.resets();
  LabelQuads::Build(list, viewport, atlas, quads);
  EXPECT_EQ(atlas.resets(), settled) << "what fits is kept from frame to frame";

  list.labels.push_back(Label(8, {0, 0, 0}, 20.0f));  // glyphs far wider than the atlas
  LabelQuads::Build(list, viewport, atlas, quads);
  EXPECT_EQ(quads.size(), 3u);
}

}  // namespace
}  // namespace sph
