/*
 * Picks the folders for assets and fonts by testing an installed layout next to the running binary
 * and falling back to a path fixed at build time.
 */
#include "platform/AssetsDir.h"

namespace sph {

namespace fs = std::filesystem;

namespace {

fs::path InstalledOr(const fs::path& binaryDir, const char* installedRelative, const char* built) {
  std::error_code ec;
  if (!binaryDir.empty()) {
    // Folds the ".." by text alone: /usr/bin with ../share/sphaera/assets becomes
    // /usr/share/sphaera/assets.
    fs::path installed = (binaryDir / installedRelative).lexically_normal();
    // The error_code form makes a failed check count as absent instead of throwing.
    if (fs::is_directory(installed, ec)) return installed;
  }
  return built;
}

}  // namespace

fs::path AssetsDirFor(const fs::path& binaryDir) { return InstalledOr(binaryDir, INSTALLED_ASSETS, SPHAERA_ASSETS_DIR); }

fs::path FontsDirFor(const fs::path& binaryDir) { return InstalledOr(binaryDir, INSTALLED_FONTS, SPHAERA_FONTS_DIR); }

fs::path BinaryDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path DefaultAssetsDir() { return AssetsDirFor(BinaryDir()); }

fs::path DefaultFontsDir() { return FontsDirFor(BinaryDir()); }

}  // namespace sph
