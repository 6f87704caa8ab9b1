/*
 * Feeds short segment lists through Maker and compares the course description that comes out with
 * positions worked out by hand. Translate parses the input, runs it through a Maker and re-reads
 * the result as plain JSON, from which Column picks one coordinate per child. The expected z
 * values follow a running cursor, offsetSize, which segments advance as they are laid; a start
 * piece's own objects ignore it, and a finish reads it without moving it. Tests that look at the
 * cursor hand in their own Maker, because it keeps its value after the call.
 */
#include "level/Maker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The description with its floats as the builder will see them. Every float
// prints as its shortest round-trip decimal, so comparing against literals
// written that way is an exact comparison.
json Plain(const CourseJson& course) { return json::parse(course.dump()); }

// The data is the bare segment list, not the document that wraps it under "data". Without a maker
// a fresh one is used and dropped; pass one to preset its cursor, or to read offsetSize and
// finishOffset after the call.
json Translate(const char* data, Maker* maker = nullptr) {
  Maker local;
  Maker& m = maker ? *maker : local;
  return Plain(m.TransformTranslater(json::parse(data)));
}

// Keeps the order in which the children were laid. Axis 0 is x, 1 is y and 2 is z; part can also
// be "rotation" or "scale". Each child must have the part asked for, since looking up a missing
// key in a const json is undefined.
std::vector<float> Column(const json& children, int axis, const char* part = "position") {
  std::vector<float> out;
  for (const auto& c : children) out.push_back(c["transform"][part][axis].get<float>());
  return out;
}

std::vector<float> WaypointZ(const json& course) { return Column(course["way"]["children"], 2); }

// The start piece lays its cube at 0 and moves the cursor to 7.375, half a cube of 14.75. The
// road's cube is centred half a cube further, at 14.75, and the cursor ends at 22.125. The ball
// counts from the cursor before the road advanced it: 7.375 + 5 = 12.375. The finish stands at
// 22.125 + 1 x 14.75 = 36.875 and lays 4 + 1 cubes from 22.125 + 7.375 = 29.5 on.
TEST(MakerTest, WorkedExampleComesOutExactly) {
  Maker maker;
  json actual = Translate(R"([
      {"tag": "start"},
      {"tag": "road", "balls": [{"tag": 4, "x": 2, "y": 5}]},
      {"tag": "finish", "offset": 1}])",
                          &maker);
  const char* T0 = R"({"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})";
  auto cube = [](const char* z) {
    return std::string(R"({"transform": {"position": [0, 0, )") + z +
           R"(], "rotation": [0, 0, 0], "scale": [32, 32, 32]}})";
  };
  auto point = [](const char* z) {
    return std::string(R"({"transform": {"position": [0, 0, )") + z +
           R"(], "rotation": [0, 0, 0], "scale": [1, 1, 1]}})";
  };
  auto group = [&](const char* name, const std::string& children) {
    return std::string(R"({"name": ")") + name + R"(", "transform": )" + T0 + R"(, "children": [)" + children + "]}";
  };
  // The way points line up with the finish cubes: w1 is the second cube (44.25), w2 the fourth
  // (73.75), and w3 lies three cube lengths past the last, 88.5 + 44.25 = 132.75. "bridge" and
  // "canyon" both hold a group named "Pipes", so only the key tells them apart.
  std::string expected = std::string(R"({"name": "customPath", "road": )") +
                         group("PathCube", cube("0") + "," + cube("14.75")) +
                         R"(, "thorn": )" + group("Obstacles", "") +
                         R"(, "ball": )" +
                         group("EnemyList", R"({"tag": 4, "transform": {"position": [2, 3.285496, 12.375],
                                 "rotation": [35, 0, 0], "scale": [1.2, 1.2, 1.2]}})") +
                         R"(, "roll": )" + group("rolls", "") + R"(, "track": )" + group("tracks", "") +
                         R"(, "bridge": )" + group("Pipes", "") + R"(, "canyon": )" + group("Pipes", "") +
                         R"(, "finish": {"name": "FinishArea", "tag": "FinishParent",
                              "transform": {"position": [0, 2.46, 36.875], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                              "children": [)" +
                         cube("29.5") + "," + cube("44.25") + "," + cube("59") + "," + cube("73.75") + "," + cube("88.5") +
                         R"(]}, "way": {"name": "wayPoints",
                              "transform": {"position": [0, 2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                              "children": [)" +
                         point("0") + "," + point("44.25") + "," + point("73.75") + "," + point("132.75") + "]}}";
  // The library compares integers and floats by value, so a 0 in the expected text matches 0.0 in
  // the result, and the order of keys does not matter.
  EXPECT_EQ(actual, json::parse(expected)) << actual.dump(1);
  EXPECT_EQ(maker.finishOffset, 1);
  EXPECT_EQ(maker.offsetSize, 22.125f);  // the finish does not move the cursor
}

TEST(MakerTest, EmptyCourseHasEmptyGroupsAndFourWaypointsAtZero) {
  json course = Translate("[]");
  // "way" is left out because it holds its four points even when there are no segments.
  for (const char* g : CourseDescription::GROUP_KEYS) {
    if (std::string(g) != "way") {
      EXPECT_TRUE(course[g]["children"].empty()) << g;
    }
  }
  EXPECT_EQ(WaypointZ(course), (std::vector<float>{0, 0, 0, 0}));
}

// The cursor is at 7.375, so the 4 + 0 cubes run from 14.75 to 59. w1 is the second of them, and
// w3 is 59 + 44.25 = 103.25.
TEST(MakerTest, FinishOffsetZeroLeavesW2AtZero) {
  json course = Translate(R"([{"tag": "start"}, {"tag": "finish", "offset": 0}])");
  EXPECT_EQ(Column(course["finish"]["children"], 2), (std::vector<float>{14.75f, 29.5f, 44.25f, 59}));
  EXPECT_EQ(WaypointZ(course), (std::vector<float>{0, 29.5f, 0, 103.25f}));
  EXPECT_EQ(course["finish"]["transform"]["position"][2].get<float>(), 7.375f);
}

TEST(MakerTest, SecondFinishOverwritesTheFirstAndAppendsCubes) {
  Maker maker;
  json course = Translate(R"([{"tag": "start"}, {"tag": "finish", "offset": 1},
                              {"tag": "road"}, {"tag": "finish", "offset": 0}])",
                          &maker);
  EXPECT_EQ(maker.finishOffset, 0);
  // Second finish at cursor 22.125: its position and its cubes follow the first's five.
  EXPECT_EQ(course["finish"]["transform"]["position"][2].get<float>(), 22.125f);
  // The two runs of cubes overlap because the first finish left the cursor at 7.375: the road
  // after it moved on to 22.125 only, and the second run starts at 22.125 + 7.375 = 29.5.
  EXPECT_EQ(Column(course["finish"]["children"], 2),
            (std::vector<float>{14.75f, 29.5f, 44.25f, 59, 73.75f, 29.5f, 44.25f, 59, 73.75f}));
  // w1 and w3 are moved again; offset 0 does not touch w2, which keeps the first finish's cube.
  EXPECT_EQ(WaypointZ(course), (std::vector<float>{0, 44.25f, 59, 118}));
}

// How far each segment moves the cursor, and what it lays.
struct CursorCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  const char* segment;
  float advance;
  // Children expected in the "road" and "bridge" groups. The cubes of a finish go into its own
  // group and do not count as roads.
  size_t roads, bridges;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct;
// without it a failing case is printed as raw bytes.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class MakerCursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(MakerCursorTest, AdvancesAndLays) {
  const auto& p = GetParam();
  Maker maker;
  // A cursor that is not zero shows that the translation adds to it instead of resetting it; after
  // a reset, the start case would yield 7.375 - 10.
  maker.offsetSize = 10.0f;
  json course = Translate((std::string("[") + p.segment + "]").c_str(), &maker);
  // A sum such as 10 + 33.585 may round in float, so the difference is compared with a tolerance.
  // The exact values are checked from a cursor of 0 in CanyonAndPipeCursorIsExact.
  EXPECT_FLOAT_EQ(maker.offsetSize - 10.0f, p.advance);
  EXPECT_EQ(course["road"]["children"].size(), p.roads);
  EXPECT_EQ(course["bridge"]["children"].size(), p.bridges);
  // Holds for the canyon segment too: it only moves the cursor and so leaves a gap.
  EXPECT_TRUE(course["canyon"]["children"].empty());
}

// A canyon's size is added as it stands, while a pipe's is multiplied by 11.195 whatever the
// count, so size 3 gives 33.585. Tags are matched by case, and a segment that is skipped moves
// nothing and lays nothing.
INSTANTIATE_TEST_SUITE_P(
    Segments, MakerCursorTest,
    testing::Values(CursorCase{"Start", R"({"tag": "start"})", 7.375f, 1, 0},
                    CursorCase{"Road", R"({"tag": "road"})", 14.75f, 1, 0},
                    CursorCase{"CanyonByRawSize", R"({"tag": "canyon", "size": 30})", 30, 0, 0},
                    CursorCase{"OnePipeOfSize3", R"({"tag": "pipe", "count": 1, "x": 0, "size": 3})", 33.585f, 0, 1},
                    CursorCase{"ThreePipes", R"({"tag": "pipe", "count": 3, "x": 0, "w": 4, "size": 1})", 11.195f, 0, 3},
                    CursorCase{"CapitalRoadSkipped", R"({"tag": "Road", "balls": [{"tag": 2, "x": 0, "y": 1}]})", 0, 0, 0},
                    CursorCase{"FourPipesSkipped", R"({"tag": "pipe", "count": 4, "x": 0, "w": 4, "size": 2})", 0, 0, 0},
                    CursorCase{"UnknownTagSkipped", R"({"tag": "bridge", "size": 5})", 0, 0, 0},
                    CursorCase{"FinishStays", R"({"tag": "finish", "offset": 2})", 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(MakerTest, CanyonAndPipeCursorIsExact) {
  Maker canyon, pipe;
  Translate(R"([{"tag": "canyon", "size": 30}])", &canyon);
  Translate(R"([{"tag": "pipe", "count": 1, "x": 0, "size": 3}])", &pipe);
  EXPECT_EQ(canyon.offsetSize, 30.0f);
  EXPECT_EQ(pipe.offsetSize, 33.585f);
}

// The canyon takes the cursor to 10 and the start piece to 17.375, so the road's cube lands at
// 17.375 + 7.375 = 24.75 and its ball at 17.375 + 1 = 18.375. The start piece's own objects keep
// their "y" as z: 3, 4, 5 and 6.
TEST(MakerTest, StartObjectsUseAbsoluteZAfterALeadingCanyon) {
  json course = Translate(R"([
      {"tag": "canyon", "size": 10},
      {"tag": "start",
       "balls": [{"tag": 8, "x": -1, "y": 3}],
       "thorns": [{"x": 1, "y": 4}],
       "tracks": [{"x": 2, "y": 5, "scale": {"w": 3, "h": 4, "s": 5}}],
       "rolls": [{"x": 0.5, "y": 6, "size": 2, "up": 1.5}]},
      {"tag": "road", "balls": [{"tag": 2, "x": 0, "y": 1}]}])");
  // The start cube stays at the origin; the road cube follows the cursor 10 + 7.375.
  EXPECT_EQ(Column(course["road"]["children"], 2), (std::vector<float>{0, 24.75f}));
  EXPECT_EQ(Column(course["ball"]["children"], 2), (std::vector<float>{3, 18.375f}));
  // The size goes with the ball's value: 8 gives 1.4 here, 4 gives 1.2 in the worked example.
  EXPECT_EQ(course["ball"]["children"][0]["transform"]["scale"], json::parse("[1.4, 1.4, 1.4]"));
  EXPECT_EQ(course["thorn"]["children"][0],
            json::parse(R"({"name": "SawObstacle", "transform": {"position": [1, 2.8, 4], "rotation": [-90, 0, 0],
                            "scale": [41.4, 41.4, 41.4]}})"));
  EXPECT_EQ(course["track"]["children"][0],
            json::parse(R"({"transform": {"position": [2, 2.77, 5], "rotation": [0, 0, 0], "scale": [3, 4, 5]}})"));
  // On the start piece a stone sits at the height of its size and "up" is its trigger's z.
  EXPECT_EQ(course["roll"]["children"][0],
            json::parse(R"({"distance": 1.5, "transform": {"position": [0.5, 2, 6], "rotation": [0, 0, 0],
                            "scale": [2, 2, 2]}})"));
}

// Each object's z is 22.125 plus its "y", so the stone lies at 28.125. Its height is 2 x 1.5 = 3
// and its trigger lies at 28.125 - 1.5 = 26.625.
TEST(MakerTest, RoadObjectsAreShiftedByTheCursor) {
  json course = Translate(R"([
      {"tag": "start"}, {"tag": "road"},
      {"tag": "road",
       "thorns": [{"x": 1, "y": 4}],
       "tracks": [{"x": 2, "y": 5, "scale": {"w": 3, "h": 4, "s": 5}}],
       "rolls": [{"x": 0.5, "y": 6, "size": 2, "up": 1.5}]}])");
  // Cursor 22.125 at the second road piece.
  EXPECT_EQ(Column(course["road"]["children"], 2), (std::vector<float>{0, 14.75f, 29.5f}));
  EXPECT_EQ(course["thorn"]["children"][0]["transform"]["position"], json::parse("[1, 2.8, 26.125]"));
  EXPECT_EQ(course["track"]["children"][0]["transform"]["position"], json::parse("[2, 2.77, 27.125]"));
  // On a road piece the stone rises to size x up and its trigger lies "up" before it.
  EXPECT_EQ(course["roll"]["children"][0],
            json::parse(R"({"distance": 26.625, "transform": {"position": [0.5, 3, 28.125], "rotation": [0, 0, 0],
                            "scale": [2, 2, 2]}})"));
}

// Pipe layouts: where the pipes stand and whether the segment's balls are laid.
struct PipeCase {
  int count;
  std::vector<float> xs;
  // Expected number of balls laid, out of the one the segment carries.
  size_t balls;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.count << " pipes"; }

class MakerPipeTest : public testing::TestWithParam<PipeCase> {};

// With x 1 and w 4 the outer pipes stand at 1 - 4 = -3 and 1 + 4 = 5. A third pipe goes to x
// itself and is laid last, which is why the order is -3, 5, 1. A single pipe ignores w.
TEST_P(MakerPipeTest, LaysPipesAndOnlyTwoPipeBalls) {
  const auto& p = GetParam();
  std::string data = R"([{"tag": "start"}, {"tag": "pipe", "count": )" + std::to_string(p.count) +
                     R"(, "x": 1, "w": 4, "size": 2, "balls": [{"tag": 16, "x": 5, "y": 3}]}])";
  json course = Translate(data.c_str());
  const auto& pipes = course["bridge"]["children"];
  EXPECT_EQ(Column(pipes, 0), p.xs);
  for (const auto& pipe : pipes) {
    const auto& t = pipe["transform"];
    EXPECT_EQ(t["position"][1].get<float>(), 1.85f);
    EXPECT_FLOAT_EQ(t["position"][2].get<float>(), 29.765f);  // cursor 7.375 + 2 x 11.195
    // The z scale is 30 per unit of size, here 2 x 30. The pipe's z above is its far end, not its
    // middle.
    EXPECT_EQ(t["scale"], json::parse("[30, 30, 60]"));
  }
  // Stops the test on a mismatch, because the next check reads child 0.
  ASSERT_EQ(course["ball"]["children"].size(), p.balls);
  if (p.balls) {
    // The ball's x is taken as given, not relative to a pipe; its z is 7.375 + 3.
    EXPECT_EQ(course["ball"]["children"][0]["transform"]["position"], json::parse("[5, 3.285496, 10.375]"));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, MakerPipeTest,
                         testing::Values(PipeCase{1, {1}, 0}, PipeCase{2, {-3, 5}, 1}, PipeCase{3, {-3, 5, 1}, 0}));

// The library holds 32 and 32.0 to be equal, so the type of the ball's tag needs a check of its
// own. An offset of 2.0 must act as 2 and give 4 + 2 = 6 finish cubes.
TEST(MakerTest, DecimalIntegersReadAsIntegers) {
  json course = Translate(R"([{"tag": "start", "balls": [{"tag": 32.0, "x": 0, "y": 1}]},
                              {"tag": "pipe", "count": 1.0, "x": 0, "size": 1},
                              {"tag": "finish", "offset": 2.0}])");
  EXPECT_EQ(course["ball"]["children"][0]["tag"], 32);
  EXPECT_TRUE(course["ball"]["children"][0]["tag"].is_number_integer());
  EXPECT_EQ(course["bridge"]["children"].size(), 1u);
  EXPECT_EQ(course["finish"]["children"].size(), 6u);
}

}  // namespace
