// Reading and checking the second scene's course file.
#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"
#include "scenes/SecondCourseFile.h"

namespace {

// The base for every faulty text below. Its last stretch runs along x 0 from z 100 to 200, and the
// finish at 120 leaves 80 units after it.
const std::string GOOD = R"({"path": [[0, 0], [3, 60], [0, 100], [0, 200]], "finish": 120,
  "balls": [{"z": 10, "x": 1, "value": 2, "count": 3, "every": 5}],
  "pairs": [{"z": 40, "x": 2, "value": 8, "popup": 16}],
  "obstacles": [{"z": 50, "x": -3, "width": 4, "kill": true}],
  "water": [{"from": 70, "to": 80, "x": [-8, 2]}]})";

// Changes the first match in a copy, so GOOD stays whole. The searched text must occur in it:
// otherwise find gives npos and replace throws out_of_range.
std::string With(const std::string& from, const std::string& to) {
  std::string s = GOOD;
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST(SecondCourseFileTest, AGoodFileReadsWhole) {
  SecondCourseData c;
  std::string error;
  ASSERT_TRUE(ParseSecondCourse(GOOD, "t", c, error)) << error;
  EXPECT_EQ(c.balls.size(), 3u);
  // The three balls start at z 10 and stand 5 apart, so the last is at 10 + 2 * 5 = 20.
  EXPECT_FLOAT_EQ(c.balls[2].z, 20.0f);
  ASSERT_EQ(c.pairs.size(), 1u);
  EXPECT_EQ(c.pairs[0].popup, 16);
  EXPECT_TRUE(c.obstacles[0].kill);
  EXPECT_FLOAT_EQ(c.water[0].right, 2.0f);
}

TEST(SecondCourseFileTest, FaultsNameTheKey) {
  struct Case {
    std::string text, error;
  };
  // Each text breaks one rule. A finish at 150 leaves 50 units, short of 70. With 30 balls from z
  // 10, every 5, the 23rd stands at 10 + 22 * 5 = 120, the finish itself, and is the one reported.
  // Water reaching x 5 leaves 7 - 5 = 2 units of lane, where the good file's edge at 2 leaves 5.
  const Case cases[] = {
      {"{", "t: document: not valid JSON"},
      {With("[0, 200]", "[4, 200]"), "t: path: the last stretch must run straight along x 0"},
      {With("[3, 60]", "[3, 0]"), "t: path[1]: z must grow along the path"},
      {With("\"finish\": 120", "\"finish\": 150"), "t: finish: must lie on the last stretch with 70 units of track after it"},
      {With("\"value\": 2,", "\"value\": 3,"), "t: balls[0].value: 3 is not a ball value"},
      {With("\"count\": 3", "\"count\": 30"), "t: balls[0].z: 120.000000 is off the track"},
      {With("\"popup\": 16", "\"popup\": 17"), "t: pairs[0].popup: 17 is not a ball value"},
      {With("\"x\": -3", "\"x\": -9"), "t: obstacles[0].x: beyond the ball's reach of 7"},
      {With("[-8, 2]", "[-8, 5]"), "t: water[0].x: leaves no lane of 3 units within the ball's reach"},
      {With("\"to\": 80", "\"to\": 130"), "t: water[0]: must run forward and end before the finish line"},
  };
  for (const Case& c : cases) {
    SecondCourseData out;
    std::string error;
    EXPECT_FALSE(ParseSecondCourse(c.text, "t", out, error)) << c.error;
    // The whole message is compared, so the source name "t", the key with its index and the
    // wording are all fixed here.
    EXPECT_EQ(error, c.error);
  }
}

// Holds the course in the resources to the same checks, so an edit that breaks a rule fails here
// before anyone plays it.
TEST(SecondCourseFileTest, TheShippedCourseIsGood) {
  const auto text = sph::Resources::LoadText("second/course");
  ASSERT_TRUE(text);
  SecondCourseData c;
  std::string error;
  EXPECT_TRUE(ParseSecondCourse(*text, "second/course", c, error)) << error;
}

}  // namespace
