/*
 * Writes small images to the temporary directory and reads them back, then feeds the writer and
 * reader input they must refuse. Failures come back as false, with the reason in an error string.
 */
#include "platform/image/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sph {
namespace {

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(PngFile, RoundTripKeepsPixelsAndRowOrder) {
  RgbaImage image;
  image.width = 3;
  image.height = 2;
  // Every row and corner differs enough to expose swapped rows or channels, and the last pixel's
  // alpha of 128 shows that transparency survives.
  image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  // top row
                  9,   9, 9, 255, 9, 9,   9, 255, 200, 100, 50, 128};
  const std::string path = TempPath("sph_png_roundtrip.png");
  std::string error;
  ASSERT_TRUE(PngFile::Write(path, image, &error)) << error;
  RgbaImage back;
  ASSERT_TRUE(PngFile::Read(path, back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
  // Six pixels but five colours, as (9, 9, 9) occurs twice.
  EXPECT_EQ(back.CountColours(), 5);
  EXPECT_EQ(back.CountColours(2), 2);
  std::filesystem::remove(path);
}

TEST(PngFile, BadInputIsAnErrorNotACrash) {
  std::string error;
  RgbaImage inconsistent;
  inconsistent.width = 4;
  inconsistent.height = 4;
  // A 4 x 4 image needs 64 bytes.
  inconsistent.pixels.resize(10);
  EXPECT_FALSE(PngFile::Write(TempPath("sph_png_bad.png"), inconsistent, &error));
  EXPECT_FALSE(error.empty());

  RgbaImage ok;
  ok.width = ok.height = 1;
  ok.pixels = {1, 2, 3, 255};
  EXPECT_FALSE(PngFile::Write("/nonexistent-dir/x.png", ok, &error));

  // An existing file without a PNG signature, as opposed to the missing file tried below.
  const std::string notPng = TempPath("sph_png_not.png");
  { std::FILE* f = std::fopen(notPng.c_str(), "w"); std::fputs("hello", f); std::fclose(f); }
  RgbaImage out;
  EXPECT_FALSE(PngFile::Read(notPng, out, &error));
  EXPECT_FALSE(PngFile::Read(TempPath("sph_png_missing.png"), out, &error));
  std::filesystem::remove(notPng);
}

}  // namespace
}  // namespace sph
