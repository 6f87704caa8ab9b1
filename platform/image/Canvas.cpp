/*
 * Draws shapes straight into an RGBA byte buffer. FillRect, Ring and Line each work out the pixel
 * range they can touch, clip it to the picture and test pixel centres; discs are drawn as rings
 * and digits as rectangles. Every painted pixel ends in Blend, which mixes it with what is already
 * there, so the order of drawing matters for translucent colours.
 */
#include "platform/image/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sph {

namespace {

// 3 × 5 digits, one row per entry, the high bit of three on the left.
constexpr uint8_t DIGITS[10][Canvas::GLYPH_HEIGHT] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

uint8_t Channel(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Pixel rows/columns whose centres lie in [from, to).
int FirstCentre(float from) { return static_cast<int>(std::ceil(from - 0.5f)); }
// Rounds exactly as FirstCentre does, so shapes that share an edge neither overlap nor leave a
// gap: [1.5, 3.5) covers pixels 1 and 2, and a shape starting at 3.5 begins with pixel 3.
int EndCentre(float to) { return static_cast<int>(std::ceil(to - 0.5f)); }

}  // namespace

Canvas::Canvas(int width, int height, glm::vec4 background) {
  image_.width = std::max(1, width);
  image_.height = std::max(1, height);
  image_.pixels.resize(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 4);
  for (size_t i = 0; i < image_.pixels.size(); i += 4) {
    image_.pixels[i] = Channel(background.r);
    image_.pixels[i + 1] = Channel(background.g);
    image_.pixels[i + 2] = Channel(background.b);
    // The background's own alpha is dropped. Blend leaves this byte alone, so the picture stays
    // opaque.
    image_.pixels[i + 3] = 255;
  }
}

glm::vec4 Canvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0, 1};
  const uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Canvas::Blend(int x, int y, glm::vec4 colour) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4];
  const float a = std::clamp(colour.a, 0.0f, 1.0f);
  for (int c = 0; c < 3; ++c) p[c] = Channel(colour[c] * a + p[c] / 255.0f * (1.0f - a));
}

// The corners may come in either order. An area that contains no pixel centre paints nothing: from
// 1.6 to 2.4 both ends round to 2 and the loop is empty.
void Canvas::FillRect(float left, float top, float right, float bottom, glm::vec4 colour) {
  const int x0 = std::max(0, FirstCentre(std::min(left, right)));
  const int x1 = std::min(image_.width, EndCentre(std::max(left, right)));
  const int y0 = std::max(0, FirstCentre(std::min(top, bottom)));
  const int y1 = std::min(image_.height, EndCentre(std::max(top, bottom)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Blend(x, y, colour);
}

// A ring as thick as its radius has no hole.
void Canvas::FillDisc(float cx, float cy, float radius, glm::vec4 colour) { Ring(cx, cy, radius, radius, colour); }

void Canvas::Ring(float cx, float cy, float radius, float thickness, glm::vec4 colour) {
  const float inner = std::max(0.0f, radius - thickness);
  const int y0 = std::max(0, FirstCentre(cy - radius)), y1 = std::min(image_.height, EndCentre(cy + radius));
  const int x0 = std::max(0, FirstCentre(cx - radius)), x1 = std::min(image_.width, EndCentre(cx + radius));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d2 = dx * dx + dy * dy;
      // Compares squared distances, which saves a root per pixel: radius 5 with thickness 2 paints
      // centres whose d2 lies in 9..25.
      if (d2 <= radius * radius && (thickness >= radius || d2 >= inner * inner)) Blend(x, y, colour);
    }
}

// Measures each pixel centre in the segment's own axes: t is the distance along it from the start,
// `across` the distance to its side. Both ends reach half a thickness further, so (2,2) to (6,2)
// at thickness 2 fills columns 1 to 6 of rows 1 and 2.
void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, glm::vec4 colour) {
  const glm::vec2 a(x0, y0), b(x1, y1);
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  // A segment of zero length has no direction and dividing by it would give NaN; with any unit
  // vector in its place it becomes a square dot.
  const glm::vec2 along = length > 0 ? d / length : glm::vec2(1, 0);
  const float half = thickness / 2;
  const float left = std::min(x0, x1) - half, right = std::max(x0, x1) + half;
  const float top = std::min(y0, y1) - half, bottom = std::max(y0, y1) + half;
  for (int y = std::max(0, FirstCentre(top)); y < std::min(image_.height, EndCentre(bottom)); ++y)
    for (int x = std::max(0, FirstCentre(left)); x < std::min(image_.width, EndCentre(right)); ++x) {
      const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - a;
      const float t = glm::dot(p, along);
      const float across = std::abs(along.x * p.y - along.y * p.x);
      if (t >= -half && t <= length + half && across <= half) Blend(x, y, colour);
    }
}

int Canvas::DigitsWidth(std::string_view text, int size) {
  if (text.empty()) return 0;
  // Each character takes its glyph and a one-unit gap, and the last gap is taken off: three digits
  // at size 2 are 3 * 4 * 2 - 2 = 22 wide.
  return static_cast<int>(text.size()) * (GLYPH_WIDTH + 1) * size - size;
}

void Canvas::Digits(std::string_view text, float cx, float cy, int size, glm::vec4 colour) {
  size = std::max(1, size);
  // Rounding to whole pixels keeps each glyph square exactly size × size pixels; a fractional
  // origin would leave that to the centre test.
  const int left = static_cast<int>(std::lround(cx - DigitsWidth(text, size) / 2.0f));
  const int top = static_cast<int>(std::lround(cy - GLYPH_HEIGHT * size / 2.0f));
  for (size_t i = 0; i < text.size(); ++i) {
    // The position below comes from i, so a skipped character still keeps its slot.
    if (text[i] < '0' || text[i] > '9') continue;
    // A row value of 6 lights the left and middle columns, 1 only the right one.
    const uint8_t* rows = DIGITS[text[i] - '0'];
    const int gx = left + static_cast<int>(i) * (GLYPH_WIDTH + 1) * size;
    for (int row = 0; row < GLYPH_HEIGHT; ++row)
      for (int col = 0; col < GLYPH_WIDTH; ++col)
        if (rows[row] & (4 >> col))
          FillRect(static_cast<float>(gx + col * size), static_cast<float>(top + row * size),
                   static_cast<float>(gx + (col + 1) * size), static_cast<float>(top + (row + 1) * size), colour);
  }
}

}  // namespace sph
