#pragma once
// Two pictures of the same screen compared pixel by pixel, for checks that a
// look has not changed (the gallery) and that two frames show the same scene.
//
// A pixel differs when any of its red, green or blue channels is more than
// `tolerance` levels (0 … 255) away from the other picture's; a small share
// of such pixels can be let through (antialiased edges, a blinking caret).
// Alpha is not compared: a screenshot's alpha says nothing about the screen.
#include <string>

#include "platform/image/PngFile.h"

namespace sph {

struct ImageDiff {
  bool sameSize = false;
  long differing = 0;  // pixels beyond the tolerance
  long pixels = 0;     // pixels compared (width × height), 0 when the sizes differ
  int largest = 0;     // the largest channel difference met, 0 … 255

  // `differing` as a share of the picture, 0 … 1 (1 when the sizes differ).
  double Share() const { return pixels > 0 ? static_cast<double>(differing) / static_cast<double>(pixels) : 1.0; }
  // Within `share` (0 … 1) of the pixels and of the same size.
  bool Within(double share) const { return sameSize && Share() <= share; }

  // Compares `actual` with `expected`. With `picture` given, it receives the
  // expected picture faded to a light grey with every differing pixel in
  // full red, so the places that changed stand out (left empty when the
  // sizes differ).
  static ImageDiff Compare(const RgbaImage& expected, const RgbaImage& actual, int tolerance,
                           RgbaImage* picture = nullptr);
};

}  // namespace sph
