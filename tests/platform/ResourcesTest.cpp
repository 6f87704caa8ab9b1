/*
 * Exercises text resource loading against real files in a temporary folder. Before each test the
 * fixture writes samples and points the static resource root there; afterwards it puts the earlier
 * root back, then deletes the folder. Resources are requested without their file extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Resources.h"

using namespace sph;
namespace fs = std::filesystem;

namespace {

struct ResourcesFixture : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("sph_res_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  // Captured during construction, before SetUp changes the root, so TearDown can restore it.
  fs::path oldRoot = Resources::Root();
  void SetUp() override {
    fs::create_directories(root / "MapData");
    Write("MapData/9.json", "{\"data\":[]}");
    Write("MapData/10.json", "{}");
    Write("MapData/notes.md", "not a resource");
    Write("secret.txt", "outside the folder");
    Resources::SetRoot(root / "MapData" / "..");
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    fs::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // load.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(ResourcesFixture, LoadsCountsAndReleases) {
  EXPECT_EQ(Resources::LoadText("MapData/9").value_or(""), "{\"data\":[]}");
  EXPECT_FALSE(Resources::LoadText("MapData/11").has_value());
  EXPECT_EQ(Resources::CountText("MapData"), 2);
  auto all = Resources::LoadAllText("MapData");
  ASSERT_EQ(all.size(), 2u);
  // Paths sort as text, so "10" precedes "9".
  EXPECT_EQ(all[0].path, "MapData/10");
  EXPECT_GE(Resources::CachedCount(), 2u);
  Resources::Release("MapData/9");
  Resources::UnloadUnused();
  EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesFixture, PathsThatLeaveTheRootAreRefused) {
  for (const char* bad : {"../secret", "/etc/passwd", "MapData/../../secret", ""})
    EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
  EXPECT_EQ(Resources::CountText("../"), 0);
}

}  // namespace
