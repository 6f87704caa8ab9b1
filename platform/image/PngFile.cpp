/*
 * Moves RGBA pixels between memory and PNG files through libpng's simplified png_image interface,
 * and counts colours. Read and Write both report failure by returning false and, if the caller
 * gave a string, storing the reason there.
 */
#include "platform/image/PngFile.h"

#include <cstdio>
#include <unordered_set>

#include <png.h>

namespace sph {

int RgbaImage::CountColours(int limit) const {
  std::unordered_set<uint32_t> seen;
  const size_t n = pixels.size() / 4;
  // The set's size is checked before each pixel, so a limit of 0 or less returns 0 at once.
  for (size_t i = 0; i < n && static_cast<int>(seen.size()) < limit; ++i) {
    const uint8_t* p = &pixels[i * 4];
    seen.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
  }
  return static_cast<int>(seen.size());
}

namespace {

void Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

bool PngFile::Write(const std::string& path, const RgbaImage& image, std::string* error) {
  // libpng gets only a bare pointer and the dimensions, so a buffer shorter than they promise
  // would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    Fail(error, "image is empty or its pixel count does not match its size");
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means tightly packed rows, top row first, as RgbaImage stores them.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    Fail(error, "cannot write " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

bool PngFile::Read(const std::string& path, RgbaImage& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    Fail(error, "cannot read " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  // Must stand between the two read calls: the first fills in the file's own format, and replacing
  // it asks for conversion to RGBA. PNG_IMAGE_SIZE below depends on it as well.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    Fail(error, "cannot decode " + path + ": " + png.message);
    png_image_free(&png);
    return false;
  }
  // The caller's image is touched only from here on, so a failed read leaves it as it was.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace sph
