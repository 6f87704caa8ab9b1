// Compares a picture a gallery script just shot with the committed one.
//
//   gallery_diff COMMITTED.png NEW.png DIFF.png TOLERANCE SHARE
//
// Passes (exit 0) when at most SHARE (0 … 1) of the pixels differ by more
// than TOLERANCE levels (0 … 255) on a colour channel; otherwise writes
// DIFF.png (the committed picture faded, the differing pixels in red), says
// how much differs and exits 1. Exit 2 when a picture cannot be read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/ImageDiff.h"
#include "platform/image/PngFile.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: gallery_diff COMMITTED.png NEW.png DIFF.png TOLERANCE SHARE\n");
    return 2;
  }
  const std::string committed = argv[1], fresh = argv[2], diffPath = argv[3];
  const int tolerance = std::atoi(argv[4]);
  const double share = std::atof(argv[5]);
  sph::RgbaImage expected, actual;
  std::string error;
  if (!sph::PngFile::Read(committed, expected, &error) || !sph::PngFile::Read(fresh, actual, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  sph::RgbaImage picture;
  const sph::ImageDiff d = sph::ImageDiff::Compare(expected, actual, tolerance, &picture);
  if (!d.sameSize) {
    std::printf("%s is %d x %d pixels, the committed %s %d x %d\n", fresh.c_str(), actual.width, actual.height,
                committed.c_str(), expected.width, expected.height);
    return 1;
  }
  const double percent = 100.0 * d.Share();
  if (d.Within(share)) {
    std::printf("%s: the same (%.3f %% of the pixels beyond %d levels, up to %.3f %% allowed)\n", fresh.c_str(), percent,
                tolerance, 100.0 * share);
    return 0;
  }
  if (!sph::PngFile::Write(diffPath, picture, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  std::printf("%s differs from %s: %.3f %% of the pixels (%ld) beyond %d levels, up to %.3f %% allowed; "
              "largest difference %d; the differences in red: %s\n",
              fresh.c_str(), committed.c_str(), percent, d.differing, tolerance, 100.0 * share, d.largest,
              diffPath.c_str());
  return 1;
}
