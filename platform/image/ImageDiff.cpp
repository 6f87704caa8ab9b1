/*
 * Compares two pictures in a single pass that gathers the statistics and, on request, paints the
 * marked-up picture. Pictures that do not match in size return early, with `pixels` still 0, which
 * makes Share() report 1.
 */
#include "platform/image/ImageDiff.h"

#include <algorithm>
#include <cstdlib>

namespace sph {

ImageDiff ImageDiff::Compare(const RgbaImage& expected, const RgbaImage& actual, int tolerance, RgbaImage* picture) {
  ImageDiff d;
  if (picture) *picture = RgbaImage{};
  const size_t count = static_cast<size_t>(std::max(expected.width, 0)) * static_cast<size_t>(std::max(expected.height, 0));
  // The buffer lengths count as part of the size, since the loop below indexes both buffers by
  // `count` alone.
  d.sameSize = expected.width == actual.width && expected.height == actual.height &&
               expected.pixels.size() == count * 4 && actual.pixels.size() == count * 4;
  if (!d.sameSize) return d;
  d.pixels = static_cast<long>(count);
  if (picture) {
    picture->width = expected.width;
    picture->height = expected.height;
    picture->pixels.resize(count * 4);
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &expected.pixels[i * 4];
    const uint8_t* a = &actual.pixels[i * 4];
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(static_cast<int>(e[c]) - static_cast<int>(a[c])));
    // Kept for differences within the tolerance too, so it shows how near a passing picture came.
    d.largest = std::max(d.largest, worst);
    const bool differs = worst > tolerance;
    if (differs) ++d.differing;
    if (!picture) continue;
    uint8_t* p = &picture->pixels[i * 4];
    if (differs) {
      p[0] = 255;
      p[1] = 0;
      p[2] = 0;
    } else {
      // A quarter of the expected picture's brightness over white: the
      // screen stays recognisable behind the red.
      const int grey = (e[0] * 3 + e[1] * 6 + e[2]) / 10;
      // Squeezes grey 0..255 into 192..255: black gives 255 - 63 = 192, white stays 255.
      const auto faded = static_cast<uint8_t>(255 - (255 - grey) / 4);
      p[0] = p[1] = p[2] = faded;
    }
    p[3] = 255;
  }
  return d;
}

}  // namespace sph
