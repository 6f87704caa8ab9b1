#pragma once
// Software drawing into an RgbaImage, for pictures made without a window
// (map previews). Coordinates are pixels from the top-left corner, as
// floats; shapes are filled where a pixel's centre falls inside them, so
// the picture is the same on every machine. Colours are 0..1 with alpha:
// alpha below 1 blends over what is there.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/image/PngFile.h"

namespace sph {

class Canvas {
 public:
  static constexpr int GLYPH_WIDTH = 3;   // pixels of one digit at size 1, before the gap
  static constexpr int GLYPH_HEIGHT = 5;

  // A width × height picture filled with `background`; sizes below 1 become 1.
  Canvas(int width, int height, glm::vec4 background);

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const RgbaImage& Image() const { return image_; }
  glm::vec4 PixelAt(int x, int y) const;  // opaque black outside the picture

  void FillRect(float left, float top, float right, float bottom, glm::vec4 colour);
  void FillDisc(float cx, float cy, float radius, glm::vec4 colour);
  void Ring(float cx, float cy, float radius, float thickness, glm::vec4 colour);
  // A segment `thickness` pixels wide with square ends.
  void Line(float x0, float y0, float x1, float y1, float thickness, glm::vec4 colour);
  // Digits 0-9 centred on (cx, cy), each glyph pixel drawn as a size × size
  // square; other characters leave a blank.
  void Digits(std::string_view text, float cx, float cy, int size, glm::vec4 colour);
  // Width in pixels of `text` drawn by Digits at `size`.
  static int DigitsWidth(std::string_view text, int size);

 private:
  void Blend(int x, int y, glm::vec4 colour);
  RgbaImage image_;
};

}  // namespace sph
