/*
 * Builds a scratch install tree step by step and checks which assets and fonts folders are picked:
 * share/sphaera beside bin once it exists, the compiled-in SPHAERA_ASSETS_DIR for assets until
 * then.
 */
#include "platform/AssetsDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace sph {
namespace {

namespace fs = std::filesystem;

TEST(AssetsDir, InstalledAssetsBesideTheBinaryWinOverTheBuildFolder) {
  // The process id keeps two test runs on one machine out of each other's tree.
  const fs::path prefix = fs::temp_directory_path() / ("sph_assets_" + std::to_string(::getpid()));
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(AssetsDirFor(prefix / "bin"), fs::path(SPHAERA_ASSETS_DIR)) << "nothing installed yet";
  fs::create_directories(prefix / "share/sphaera/assets");
  EXPECT_EQ(AssetsDirFor(prefix / "bin"), prefix / "share/sphaera/assets");
  // An empty binary folder gives no prefix to look beside, so the build folder answers although
  // the installed one now exists.
  EXPECT_EQ(AssetsDirFor(""), fs::path(SPHAERA_ASSETS_DIR));
  // The fonts cut at build time follow the same rule, from their own folder.
  EXPECT_NE(FontsDirFor(prefix / "bin"), prefix / "share/sphaera/fonts");
  fs::create_directories(prefix / "share/sphaera/fonts");
  EXPECT_EQ(FontsDirFor(prefix / "bin"), prefix / "share/sphaera/fonts");
  fs::remove_all(prefix);
}

TEST(AssetsDir, TheRunningBinaryHasAFolder) {
  EXPECT_TRUE(fs::is_directory(BinaryDir())) << BinaryDir();
}

}  // namespace
}  // namespace sph
