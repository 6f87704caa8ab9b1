/*
 * Turns a ball's value into a table colour by way of its whole log2; both the index and the table
 * lookup clamp, so an odd value still gets a colour.
 */
#include "platform/image/BallPalette.h"

#include <algorithm>

namespace sph {
namespace {

// Red, green, blue 0..255 for 2, 4, 8 … 2048.
constexpr int RGB[BallPalette::COLOUR_COUNT][3] = {
    {0, 254, 230}, {255, 192, 67}, {0, 254, 108}, {0, 98, 249},  {248, 17, 250}, {117, 16, 249},
    {0, 15, 248},  {255, 237, 53}, {255, 10, 127}, {255, 6, 33}, {255, 6, 33},
};

}  // namespace

int BallPalette::IndexFor(long long value) {
  int log2 = 0;
  // Counts halvings: 8 takes three (4, 2, 1) and gives index 2, as does 12.
  for (long long v = value; v > 1; v >>= 1) ++log2;
  return std::clamp(log2 - 1, 0, COLOUR_COUNT - 1);
}

glm::vec4 BallPalette::ColourAt(int index) {
  const int* c = RGB[std::clamp(index, 0, COLOUR_COUNT - 1)];
  return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
}

glm::vec4 BallPalette::ColourFor(long long value) { return ColourAt(IndexFor(value)); }

}  // namespace sph
