#pragma once
// Where the game reads its text resources when no `--assets DIR` is given.
// An installed game keeps them at <prefix>/share/sphaera/assets beside
// <prefix>/bin/sphaera, so they are looked for relative to the running
// binary first; a binary run from its build folder has none there and reads
// the source tree's assets folder the build was configured with.
#include <filesystem>

namespace sph {

// Relative to the binary's folder: bin/ → share/sphaera/assets.
inline constexpr const char* INSTALLED_ASSETS = "../share/sphaera/assets";

// `binaryDir`/INSTALLED_ASSETS when that folder exists, else the build's
// assets folder (SPHAERA_ASSETS_DIR). An empty `binaryDir` skips the first.
std::filesystem::path AssetsDirFor(const std::filesystem::path& binaryDir);

// The folder of the running binary (from /proc/self/exe); empty when the
// system does not tell.
std::filesystem::path BinaryDir();

// AssetsDirFor(BinaryDir()).
std::filesystem::path DefaultAssetsDir();

// The fonts cut at build time (the CJK subsets) the same way: installed at
// <prefix>/share/sphaera/fonts, else the build's fonts folder (SPHAERA_FONTS_DIR,
// which the browser build preloads at that same path).
inline constexpr const char* INSTALLED_FONTS = "../share/sphaera/fonts";
std::filesystem::path FontsDirFor(const std::filesystem::path& binaryDir);
std::filesystem::path DefaultFontsDir();

}  // namespace sph
