// The follow scene's level files: the shipped one reads, and a damaged one is
// refused with the file, the key and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"
#include "scenes/FollowLevelFile.h"

namespace {

// The last stretch runs straight from z 60 to 200 and holds the finish at 120. The ball entry
// stands for three balls, at z 30, 40 and 50.
const char* VALID = R"({"path": [[0, -20], [0, 60], [0, 200]], "finish": 120,
  "balls": [{"z": 30, "x": 0, "value": 2, "count": 3, "every": 10}],
  "obstacles": [{"z": 80, "x": 3, "kill": true}], "water": [{"from": 90, "to": 100, "x": [-8, -2]}]})";

TEST(FollowLevelFileTest, TheShippedLevelOneReads) {
  // An optional: the ASSERT must come before it is dereferenced for parsing.
  const auto text = sph::Resources::LoadText("follow/level1");
  ASSERT_TRUE(text);
  FollowLevelData level;
  std::string error;
  ASSERT_TRUE(ParseFollowLevel(*text, "follow/level1", level, error)) << error;
  // Counts balls after repeats are spread out, not entries in the file.
  EXPECT_GE(level.balls.size(), 10u);
  EXPECT_FALSE(level.water.empty());
}

TEST(FollowLevelFileTest, RepeatsBallsAndReadsHazards) {
  FollowLevelData level;
  std::string error;
  ASSERT_TRUE(ParseFollowLevel(VALID, "f", level, error)) << error;
  ASSERT_EQ(level.balls.size(), 3u);
  // The third ball of the row: 30 + 2 × 10 = 50.
  EXPECT_FLOAT_EQ(level.balls[2].z, 50.0f);
  ASSERT_EQ(level.obstacles.size(), 1u);
  EXPECT_TRUE(level.obstacles[0].kill);
  // VALID gives no width, so this is the default.
  EXPECT_FLOAT_EQ(level.obstacles[0].width, 4.0f);
  ASSERT_EQ(level.water.size(), 1u);
  // The second number of the water's x pair [-8, -2] is its right edge.
  EXPECT_FLOAT_EQ(level.water[0].right, -2.0f);
}

TEST(FollowLevelFileTest, RefusesWhatCannotBeLaidOrWon) {
  struct Case { const char* text; const char* error; };
  // Each text breaks one rule and names the exact key at fault. In the repeated row the balls fall
  // at z 90, 100 and 110, so the entry is refused for its later balls although its own z is before
  // the finish at 100.
  const Case cases[] = {
      {"[1, 2]", "f: document: not a JSON object"},
      {R"({"path": [[0, 0], [0, -5]], "finish": 1})", "f: path[1]: z must grow along the path"},
      {R"({"path": [[0, 0], [0, 50], [3, 200]], "finish": 100})", "f: path: the last stretch must be straight"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 150})", "f: finish: must lie on the last stretch"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 100, "balls": [{"z": 20, "x": 0, "value": 3}]})",
       "f: balls[0].value: 3"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 100, "balls": [{"z": 20, "x": 8, "value": 2}]})",
       "f: balls[0].x: outside the ball's reach"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 100, "balls": [{"z": 90, "x": 0, "value": 2, "count": 3, "every": 10}]})",
       "f: balls[0].z: not between the start and the finish line"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 100, "water": [{"from": 20, "to": 30}]})",
       "f: water[0].x: leaves no lane"},
      {R"({"path": [[0, 0], [0, 200]], "finish": 100, "obstacles": [{"z": 20, "x": 0, "kill": 1}]})",
       "f: obstacles[0].kill: not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // New for every case, so neither data nor an error message carries over from the one before.
    FollowLevelData level;
    std::string error;
    EXPECT_FALSE(ParseFollowLevel(c.text, "f", level, error));
    // rfind from position 0 only matches at the start, so the message must begin with the expected
    // text but may go on with more detail, as after "balls[0].value: 3".
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
