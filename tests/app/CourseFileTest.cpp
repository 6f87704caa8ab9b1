/*
 * Checks how course files are read, refused and replaced. One good course is parsed and its balls,
 * centreline and gaps are compared with worked values, while a table of faulty ones must each fail
 * with a message naming file, key and fault. The built-in courses are then loaded through
 * CourseBuilder and checked for playability, and a missing file must give the fallback course.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CourseFile.h"

namespace {

// The first balls entry stands for three, at z 30, 40 and 50, which makes four with the single
// one. That one, at x 5, lies within the length of the first gap but beside its hole, which ends
// at x -1. The second gap has no x and so spans the road.
const char* GOOD = R"({"name": "T", "path": [[0, 0], [0, 50], [6, 120], [6, 300]],
  "balls": [{"z": 30, "x": -3, "value": 2, "count": 3, "every": 10}, {"z": 215, "x": 5, "value": 4}],
  "stones": [{"z": 200, "x": 1, "trigger": 160}],
  "pipes": [{"from": 150, "to": 180, "x": [-4, 4]}],
  "gaps": [{"from": 200, "to": 230, "x": [-8, -1]}, {"from": 250, "to": 253}]})";

}  // namespace

TEST(CourseFileTest, ReadsPlacementsAndTheCentreline) {
  CourseData c;
  std::string err;
  ASSERT_TRUE(ParseCourse(GOOD, "courses/t", c, err)) << err;
  ASSERT_EQ(c.balls.size(), 4u);
  EXPECT_FLOAT_EQ(c.balls[2].z, 50.0f);
  // z 85 is midway between the path points at 50 and 120, where x goes from 0 to 6.
  EXPECT_FLOAT_EQ(c.CentreX(85.0f), 3.0f);  // halfway through the bend
  EXPECT_FLOAT_EQ(c.CentreX(250.0f), 6.0f);
  ASSERT_TRUE(c.stones[0].trigger.has_value());
  EXPECT_FLOAT_EQ(c.FinishZ(), 300.0f);
  // A hole in the left of the road (a ball may stand beside it), then a whole-road gap.
  ASSERT_EQ(c.gaps.size(), 2u);
  EXPECT_FALSE(c.gaps[0].Full());
  EXPECT_FLOAT_EQ(c.gaps[0].right, -1.0f);
  EXPECT_TRUE(c.gaps[1].Full());
}

TEST(CourseFileTest, NamesTheFileKeyAndFaultOfABadCourse) {
  struct Case {
    const char* text;
    const char* error;
  };
  // 4294967298 is 2 to the power of 32, plus 2, so cut to 32 bits it would pass as ball value 2;
  // the check has to come before any narrowing. The ball at z 25 is refused although the gap ends
  // at 23, so the rule reaches past the gap's own edge.
  for (const Case& c : std::vector<Case>{
           {"{", "courses/t: document: not valid JSON"},
           {R"({"path": [[0, 0]]})", "courses/t: path: needs at least 2 points"},
           {R"({"path": [[0, 0], [0, 50], [0, 40]]})", "courses/t: path[2]: z must grow"},
           {R"({"path": [[0, 0], [5, 50]]})", "courses/t: path: the last stretch"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 10, "x": 0, "value": 3}]})",
            "courses/t: balls[0].value: 3 is not a ball value"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 10, "x": 0, "value": 4294967298}]})",
            "courses/t: balls[0].value: 4294967298 is not a ball value"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 10, "x": 9, "value": 2}]})", "courses/t: balls[0].x"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 60, "x": 0, "value": 2}]})",
            "courses/t: balls[0]: z 60.000000 is off the course"},
           {R"({"path": [[0, 0], [0, 50]], "stones": [{"z": 20, "x": 0, "trigger": 30}]})",
            "courses/t: stones[0].trigger: must come before"},
           {R"({"path": [[0, 0], [4, 50], [4, 90]], "pipes": [{"from": 10, "to": 30, "x": [0]}]})",
            "courses/t: pipes[0]: lies on a bend"},
           {R"({"path": [[0, 0], [0, 50]], "sections": [{"z": 10}]})", "courses/t: sections[0].name"},
           {R"({"path": [[0, 0], [0, 50]], "gaps": [{"from": 20, "to": 23.5}]})", "courses/t: gaps[0]: wider than"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 25, "x": 5, "value": 2}], "gaps": [{"from": 20, "to": 23}]})",
            "courses/t: gaps[0]: a roadside ball at z 25"},
           {R"({"path": [[0, 0], [0, 50]], "balls": [{"z": 30, "x": 0, "value": 2}],
                "gaps": [{"from": 20, "to": 40, "x": [-8, 1]}]})",
            "courses/t: gaps[0]: a roadside ball at z 30"},
           {R"({"path": [[0, 0], [0, 50]], "gaps": [{"from": 20, "to": 40, "x": [-6, 5]}]})",
            "courses/t: gaps[0].x: leaves the ball no lane"},
           {R"({"path": [[0, 0], [0, 50]], "gaps": [{"from": 20, "to": 40, "x": [2, -2]}]})",
            "courses/t: gaps[0].x: needs left < right"},
       }) {
    CourseData data;
    std::string err;
    EXPECT_FALSE(ParseCourse(c.text, "courses/t", data, err)) << c.text;
    // A match at position 0 means the message must start with the expected text, file name first.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " -> " << err;
  }
}

TEST(CourseFileTest, EveryBuiltInCourseReadsAndLetsASkilledRunReach256) {
  size_t gapsBefore = 0;
  for (int i = 0; i < 8; ++i) {
    // A capture for each course ties a logged error to its index. Without this check a course that
    // failed to load could go unnoticed behind its replacement.
    sph::LogCapture log;
    CourseData c = CourseBuilder::LoadCourseSpec(i);
    EXPECT_FALSE(log.Contains(sph::LogLevel::Error, "courses/")) << "course " << i;
    // From ball 2, each value up to 128 must be on the road, in order.
    float z = c.StartZ();
    for (int v = 2; v <= 128; v *= 2) {
      // Stays at 1e9 when no ball of this value lies ahead, which makes the assertion below fail.
      // Taking the nearest match each time leaves the most road for the larger values.
      float next = 1e9f;
      for (const auto& b : c.balls)
        if (b.value == v && b.z > z) next = std::min(next, b.z);
      ASSERT_LT(next, c.FinishZ()) << "course " << i << " has no ball " << v << " after z " << z;
      z = next;
    }
    // Gaps come in from course 2 on, never fewer on a harder course.
    if (i >= 2) {
      // The floor of 1 demands a gap on course 2 even if course 1 has none.
      EXPECT_GE(c.gaps.size(), std::max<size_t>(gapsBefore, 1)) << "course " << i;
    }
    gapsBefore = c.gaps.size();
  }
}

TEST(CourseFileTest, AMissingCourseFileIsReportedAndReplaced) {
  auto root = sph::Resources::Root();
  sph::Resources::SetRoot("/nonexistent-sphaera-assets");
  sph::LogCapture log;
  CourseData c = CourseBuilder::LoadCourseSpec(3);
  // The root is shared by the whole process, so it is put back before the checks, and later tests
  // find their assets whatever the outcome here.
  sph::Resources::SetRoot(root);
  EXPECT_TRUE(log.Contains(sph::LogLevel::Error, "courses/3"));
  EXPECT_EQ(c.name, "Fallback");
}
