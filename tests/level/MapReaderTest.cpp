/*
 * Checks how MapReader turns numbered map resources into documents, and how it reports the ones it
 * cannot use. The fixture writes a small MapData folder into a temporary directory and makes it
 * the resource root, so those tests do not depend on the shipped maps. The MapReaderParseTest
 * cases pass text straight to Parse and need no files.
 */
#include "level/MapReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "level/MapValidator.h"
#include "platform/Resources.h"

namespace {

namespace fs = std::filesystem;

class MapReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder.
    root_ = fs::temp_directory_path() / ("sphaera-maps-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "MapData");
    Write("9.json", R"({"data": [{"tag": "start"}, {"tag": "finish", "offset": 0}]})");
    Write("10.json", "{\n  \"data\": [\n    {\"tag\": \"road\",}\n  ]\n}\n");
    Write("11.txt", R"({"data": [{"tag": "pipe", "count": 2, "x": 0, "size": 1}]})");
    Write("notes.md", "not a resource");
    sph::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is switched back before the folder is deleted, so later tests in this process do
    // not look into a removed directory.
    sph::Resources::SetRoot(SPHAERA_ASSETS_DIR);
    fs::remove_all(root_);
  }
  // The folder must exist already, as a stream does not create it. The temporary stream closes at
  // the end of the statement, so the text is on disk before anything reads it.
  void Write(const char* name, const std::string& text) { std::ofstream(root_ / "MapData" / name) << text; }

  fs::path root_;
};

TEST_F(MapReaderTest, LoadsParsesAndReleases) {
  MapDocument doc = MapReader::LoadJson(9);
  ASSERT_TRUE(doc.Ok()) << doc.problems[0].ToString();
  EXPECT_EQ(doc.source, "MapData/9");
  EXPECT_EQ(doc.Data().size(), 2u);
  EXPECT_EQ(sph::Resources::CachedCount(), 0u);
}

// Column 20 is the closing brace after the trailing comma. Only the start of the message is
// compared, which leaves the parser's own wording free.
TEST_F(MapReaderTest, ParserErrorKeepsLineAndColumn) {
  MapDocument doc = MapReader::LoadChecked(10);
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].ToString().rfind("MapData/10: line 3, column 20: syntax error", 0), 0u)
      << doc.problems[0].ToString();
  EXPECT_EQ(sph::Resources::CachedCount(), 0u);
}

TEST_F(MapReaderTest, CheckedLoadValidates) {
  MapDocument doc = MapReader::LoadChecked(11);
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].ToString(), R"(MapData/11: segment 0 ("pipe"): "w": missing (needed when "count" is 2 or 3))");
  EXPECT_TRUE(MapReader::LoadChecked(9).Ok());
}

TEST_F(MapReaderTest, MissingResourceIsAProblem) {
  MapDocument doc = MapReader::LoadChecked(12);
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].ToString(), "MapData/12: no such resource");
}

// 9.json, 10.json and 11.txt count, whether or not their content parses; notes.md does not.
TEST_F(MapReaderTest, CountsTextResources) { EXPECT_EQ(MapReader::CountMapResources(), 3); }

TEST(MapReaderParseTest, NumberBeyondDoubleIsAProblemWithItsPlace) {
  auto doc = MapReader::Parse("{\"data\": [\n  {\"tag\": \"canyon\", \"size\": -1e999}]}", "o");
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].ToString(), "o: line 2, column 29: number overflow parsing '-1e999'");
}

TEST(MapReaderParseTest, DeeplyNestedTextIsRefusedAndFreedSafely) {
  // Far deeper than any call stack could recurse through.
  constexpr int DEPTH = 300000;
  std::string text = "{\"data\": " + std::string(DEPTH, '[') + std::string(DEPTH, ']') + "}";
  {
    MapDocument doc = MapReader::Parse(text, "deep");
    ASSERT_TRUE(doc.Ok());
    // Parse accepts the nesting because it is well-formed JSON. The validator stops at the first
    // inner array, so it reports one problem and does not descend.
    auto problems = MapValidator::Validate(doc.root, doc.source);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "deep: segment 0: a segment must be an object, found array");
  }  // destroyed here without recursing
}

TEST(MapReaderParseTest, RefusesEmptyAndOversizedText) {
  EXPECT_EQ(MapReader::Parse("", "e").problems.at(0).ToString().rfind("e: line 1, column 1:", 0), 0u);
  std::string big(MapReader::MAX_TEXT_BYTES + 1, ' ');
  auto doc = MapReader::Parse(big, "big");
  ASSERT_EQ(doc.problems.size(), 1u);
  // Blank text would be a syntax error as well, so the word "bytes" shows that the size limit
  // refused it.
  EXPECT_NE(doc.problems[0].what.find("bytes"), std::string::npos);
}

}  // namespace
