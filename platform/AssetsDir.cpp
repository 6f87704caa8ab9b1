#include "platform/AssetsDir.h"

namespace sph {

namespace fs = std::filesystem;

fs::path AssetsDirFor(const fs::path& binaryDir) {
  std::error_code ec;
  if (!binaryDir.empty()) {
    fs::path installed = (binaryDir / INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
  }
  return SPHAERA_ASSETS_DIR;
}

fs::path BinaryDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path DefaultAssetsDir() { return AssetsDirFor(BinaryDir()); }

}  // namespace sph
