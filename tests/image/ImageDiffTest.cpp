/*
 * Checks ImageDiff::Compare on small single-colour images: how many pixels differ, by how much at
 * most, and what the marked picture shows. Each test alters a copy of a flat base image and
 * compares the two under a tolerance. Pictures of unequal or inconsistent size fail whatever share
 * is allowed.
 */
#include "platform/image/ImageDiff.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

RgbaImage Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, 255});
  return image;
}

TEST(ImageDiff, CountsPixelsBeyondTheToleranceOnAnyColourChannel) {
  const RgbaImage base = Flat(4, 5, 100, 100, 100);
  struct Case {
    const char* what;
    int pixel, channel, delta;
    long differing;
    int largest;
  };
  for (const Case& c : std::vector<Case>{{"at the tolerance", 3, 0, 8, 0, 8},
                                         {"one level past it, red", 3, 0, 9, 1, 9},
                                         {"one level past it, blue, darker", 7, 2, -9, 1, 9},
                                         {"alpha alone", 7, 3, -99, 0, 0}}) {
    SCOPED_TRACE(c.what);
    RgbaImage changed = base;
    // Four bytes a pixel: pixel 7, channel 2 is byte 30, which goes from 100 to 91.
    changed.pixels[static_cast<size_t>(c.pixel * 4 + c.channel)] =
        static_cast<uint8_t>(changed.pixels[static_cast<size_t>(c.pixel * 4 + c.channel)] + c.delta);
    RgbaImage picture;
    const ImageDiff d = ImageDiff::Compare(base, changed, 8, &picture);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.pixels, 20);
    EXPECT_EQ(d.differing, c.differing);
    EXPECT_EQ(d.largest, c.largest);
    ASSERT_EQ(picture.pixels.size(), base.pixels.size());
    const uint8_t* marked = &picture.pixels[static_cast<size_t>(c.pixel * 4)];
    EXPECT_EQ(marked[0] == 255 && marked[1] == 0 && marked[2] == 0, c.differing == 1) << "the changed pixel in red";
    // Pixel 0 is not altered in any row, so it can stand for the unchanged ones.
    EXPECT_EQ(picture.pixels[1], picture.pixels[0]) << "an unchanged pixel is grey, not red";
  }
}

TEST(ImageDiff, AShareOfDifferingPixelsPassesAndASizeChangeNever) {
  const RgbaImage base = Flat(10, 10, 20, 200, 40);
  RgbaImage changed = base;
  // Green falls from 200 to 0 in three of 100 pixels, far past the tolerance of 24, giving a share
  // of 0.03.
  for (int i = 0; i < 3; ++i) changed.pixels[static_cast<size_t>(i * 4 + 1)] = 0;
  const ImageDiff d = ImageDiff::Compare(base, changed, 24);
  EXPECT_DOUBLE_EQ(d.Share(), 0.03);
  EXPECT_TRUE(d.Within(0.03));
  EXPECT_FALSE(d.Within(0.02));

  // Starts filled, so the check below shows that Compare empties it.
  RgbaImage picture = base;
  const ImageDiff other = ImageDiff::Compare(base, Flat(10, 11, 20, 200, 40), 24, &picture);
  EXPECT_FALSE(other.sameSize);
  EXPECT_FALSE(other.Within(1.0));
  EXPECT_TRUE(picture.pixels.empty());
  RgbaImage broken = base;
  // Three pixels' worth of bytes where 10 x 10 needs 400.
  broken.pixels.resize(12);
  EXPECT_FALSE(ImageDiff::Compare(base, broken, 24).sameSize) << "pixels that do not fill the size are no picture";
}

}  // namespace
}  // namespace sph
