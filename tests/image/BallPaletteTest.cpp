#include "platform/image/BallPalette.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

TEST(BallPalette, EachValueHasItsBurstColour) {
  struct Case {
    long long value;
    int r, g, b;
  };
  const Case cases[] = {
      {2, 0, 254, 230},     {4, 255, 192, 67},   {8, 0, 254, 108},    {16, 0, 98, 249},
      {32, 248, 17, 250},   {64, 117, 16, 249},  {128, 0, 15, 248},   {256, 255, 237, 53},
      {512, 255, 10, 127},  {1024, 255, 6, 33},  {2048, 255, 6, 33},
      // Outside the table: below 2 takes the first colour, beyond 2048 the last;
      // a value between powers takes the lower power's colour.
      {1, 0, 254, 230},     {0, 0, 254, 230},    {-8, 0, 254, 230},   {4096, 255, 6, 33},
      {12, 0, 254, 108},
  };
  for (const Case& c : cases) {
    const glm::vec4 colour = BallPalette::ColourFor(c.value);
    EXPECT_EQ(glm::ivec3(glm::round(glm::vec3(colour) * 255.0f)), glm::ivec3(c.r, c.g, c.b)) << "value " << c.value;
    EXPECT_EQ(colour.a, 1.0f);
  }
}

}  // namespace
}  // namespace sph
