#pragma once
// Reads and writes 8-bit RGBA PNG images (screenshots, map previews, and
// their checks).
// Rows are stored top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace sph {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4, top row first

  // Distinct colours, ignoring alpha; counts up to `limit` and stops there.
  int CountColours(int limit = 1 << 20) const;
};

class PngFile {
 public:
  // False, with the reason in `error`, when the file cannot be written or the
  // image is empty or inconsistent.
  static bool Write(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
  // False when the file is missing or not a PNG; any PNG is converted to RGBA.
  static bool Read(const std::string& path, RgbaImage& image, std::string* error = nullptr);
};

}  // namespace sph
