// The builder turning map resources into scene objects, with small stand-in
// templates: each template is an empty object with a recognisable name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/Maker.h"
#include "level/NewRoadManager.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"

namespace {

namespace fs = std::filesystem;
using sph::GameObject;

// The worked example course, with a stone on the road piece.
constexpr const char* EXAMPLE = R"({"data": [
    {"tag": "start"},
    {"tag": "road", "balls": [{"tag": 4, "x": 2, "y": 5}], "rolls": [{"x": 1, "y": 4, "size": 2, "up": 3}]},
    {"tag": "finish", "offset": 1}]})";

// A template whose build step does nothing, so a copy shows in the results by its name and
// transform alone.
sph::Prefab Plain(const std::string& name) {
  return sph::Prefab(name, [](GameObject&) {});
}

// Lists direct children only, in order, so a comparison checks both what was built and the
// sequence.
std::vector<std::string> ChildNames(GameObject* o) {
  std::vector<std::string> out;
  for (int i = 0; i < o->transform()->ChildCount(); ++i) out.push_back(o->transform()->GetChild(i)->gameObject()->name());
  return out;
}

// The index must be in range; the tests mostly compare the child names first.
GameObject* Child(GameObject* o, int i) { return o->transform()->GetChild(i)->gameObject(); }

// Compares each axis with a small tolerance, since the positions come from float arithmetic.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "axis " << i;
}

// Gives each test an engine, a Maker with every template filled in, and a temporary resource root
// whose MapData directory takes the maps written by the test.
class CourseBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    root_ = fs::temp_directory_path() / ("sphaera-course-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "MapData");
    sph::Resources::SetRoot(root_);
    sph::Log::SetEcho(false);
    GameObject* host = sph::CreateObject("Maker");
    maker = host->AddComponent<Maker>();
    maker->road = Plain("Road");
    maker->thorn = Plain("Saw");
    // Shifting 2 by the index names the templates by value: index 0 is Ball2, index 1 is Ball4,
    // the one the example's ball uses.
    for (size_t i = 0; i < maker->balls.size(); ++i) maker->balls[i] = Plain("Ball" + std::to_string(2 << i));
    // Has a child of its own, so a test can see that the build adds to the template's content
    // rather than replacing it.
    maker->finishArea = sph::Prefab("Finish", [](GameObject& root) { sph::CreateObject("FinishLine", root.transform()); });
    maker->pipe = Plain("Pipe");
    maker->rollBall = Plain("Stone");
    // The manager sits on a child, not on the root, so the builder has to search below the copy to
    // connect the stone.
    maker->rollBallTrigger = sph::Prefab("StoneTrigger", [](GameObject& root) {
      sph::CreateObject("Zone", root.transform())->AddComponent<NewRoadManager>();
    });
    maker->track = Plain("Track");
  }
  void TearDown() override {
    // Resource root and map count are static and would otherwise carry over into the next test.
    sph::Resources::SetRoot(SPHAERA_ASSETS_DIR);
    fs::remove_all(root_);
    Maker::fileCounter = -1;
  }
  // The temporary stream closes at the end of the statement, so the map can be read straight
  // afterwards.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "MapData" / name) << text; }

  sph::Engine engine;
  fs::path root_;
  Maker* maker = nullptr;
};

TEST_F(CourseBuildTest, WorkedExampleBuildsTheCourseShape) {
  Write("9.json", EXAMPLE);
  // Adding the component is enough to set the shared instance; no map has been built yet.
  EXPECT_EQ(Maker::Instance.Get(), maker);
  ASSERT_TRUE(maker->MakeMap(9));
  GameObject* root = maker->gameMap.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "customPath");
  EXPECT_EQ(root->tag(), "PathCreator");
  EXPECT_EQ(root->transform()->Parent(), nullptr);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"PathCube", "wayPoints", "EnemyList", "FinishArea",
                                                         "Obstacles", "Pipes", "rolls", "tracks"}));

  GameObject* road = Child(root, 0);
  ASSERT_EQ(ChildNames(road), (std::vector<std::string>{"Road", "Road"}));
  ExpectNear(Child(road, 1)->transform()->Position(), {0, 0, 14.75f});
  ExpectNear(Child(road, 1)->transform()->LocalScale(), {32, 32, 32});

  // Waypoints: the group stands at height 2, its points at their world positions.
  GameObject* way = Child(root, 1);
  ExpectNear(way->transform()->Position(), {0, 2, 0});
  EXPECT_EQ(ChildNames(way), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
  auto* list = way->GetComponent<WayPoint>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 4);
  // Road pieces are 14.75 apart, and the points stand at 0, 3, 5 and 9 times that length.
  const float pointZ[] = {0, 44.25f, 73.75f, 132.75f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((*list->waypoints)[static_cast<size_t>(i)].Get(), Child(way, i));
    ExpectNear(Child(way, i)->transform()->Position(), {0, 0, pointZ[i]});
  }
  auto* contro = root->GetComponent<WayPointContro>();
  ASSERT_NE(contro, nullptr);
  // The controller on the root must refer to the list on the waypoint group, not to one of its
  // own.
  EXPECT_EQ(contro->waypoint.Get(), list);

  GameObject* enemies = Child(root, 2);
  EXPECT_EQ(enemies->tag(), "EnemyList");
  ASSERT_EQ(ChildNames(enemies), (std::vector<std::string>{"Ball4"}));
  sph::Transform* ball = Child(enemies, 0)->transform();
  // The ball's y of 5 runs along the road: half a piece, 7.375, plus 5 gives z = 12.375, while its
  // x is used as it stands.
  ExpectNear(ball->Position(), {2, 3.285496f, 12.375f});
  ExpectNear(ball->LocalScale(), {1.2f, 1.2f, 1.2f});
  ExpectNear(ball->LocalEulerAngles(), {35, 0, 0});

  // The finish copy keeps the template's own content and gets the cubes.
  GameObject* finish = Child(root, 3);
  EXPECT_EQ(finish->tag(), "FinishParent");
  ExpectNear(finish->transform()->Position(), {0, 2.46f, 36.875f});
  EXPECT_EQ(ChildNames(finish), (std::vector<std::string>{"FinishLine", "Road", "Road", "Road", "Road", "Road"}));
  // Child 0 is the template's FinishLine, so this is the fifth cube and the seventh road piece of
  // the course: 6 x 14.75 = 88.5.
  ExpectNear(Child(finish, 5)->transform()->Position(), {0, 0, 88.5f});

  // Groups with nothing in them are still created, which keeps the child indexes used here the
  // same for each course.
  EXPECT_EQ(Child(root, 4)->transform()->ChildCount(), 0);
  EXPECT_EQ(Child(root, 5)->transform()->ChildCount(), 0);
  EXPECT_EQ(Child(root, 7)->transform()->ChildCount(), 0);

  // The stone stands at size x up above a road piece; its trigger "up" units before it.
  GameObject* rolls = Child(root, 6);
  ASSERT_EQ(ChildNames(rolls), (std::vector<std::string>{"Stone", "StoneTrigger"}));
  // Size 2 times up 3 gives the height 6, and z is 7.375 + 4 = 11.375. The trigger lies 3 before
  // that, at 8.375.
  ExpectNear(Child(rolls, 0)->transform()->Position(), {1, 6, 11.375f});
  ExpectNear(Child(rolls, 0)->transform()->LocalScale(), {2, 2, 2});
  ExpectNear(Child(rolls, 1)->transform()->Position(), {0, 4, 8.375f});
  auto* trigger = Child(rolls, 1)->GetComponentInChildren<NewRoadManager>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->roll.Get(), Child(rolls, 0));
}

TEST_F(CourseBuildTest, RollWithoutDistanceMakesAStoneButNoTrigger) {
  // MakeRoll hangs its group under the current root, which MakeMap would normally have set, so the
  // test supplies one.
  maker->current = sph::CreateObject("customPath");
  maker->MakeRoll(CourseJson::parse(R"({"name": "rolls", "children": [
      {"transform": {"position": [1, 2, 3], "rotation": [0, 0, 0], "scale": [2, 2, 2]}}]})"));
  GameObject* rolls = Child(maker->current.Get(), 0);
  EXPECT_EQ(ChildNames(rolls), (std::vector<std::string>{"Stone"}));
  EXPECT_EQ(rolls->GetComponentInChildren<NewRoadManager>(true), nullptr);
}

TEST_F(CourseBuildTest, EachBuildAddsANewRoot) {
  Write("9.json", EXAMPLE);
  ASSERT_TRUE(maker->MakeMap(9));
  GameObject* first = maker->gameMap.Get();
  maker->offsetSize = 50;  // left over from the last build: reset, not carried on
  ASSERT_TRUE(maker->MakeMap(9));
  EXPECT_NE(maker->gameMap.Get(), first);
  // The second road piece is back at 14.75, so the planted offset of 50 had no effect.
  ExpectNear(Child(Child(maker->gameMap.Get(), 0), 1)->transform()->Position(), {0, 0, 14.75f});
}

// One map that must be refused. The name becomes part of the test's name, so it has to be unique
// and made of letters and digits.
struct BadMap {
  const char* name;
  const char* text;    // nullptr: no resource at all
  const char* expect;  // fragment the one error line must carry
};

class BadMapTest : public CourseBuildTest, public testing::WithParamInterface<BadMap> {};

TEST_P(BadMapTest, LogsOneErrorAndBuildsNothing) {
  // A good course comes first, so the test can show that a failed build leaves gameMap pointing at
  // the earlier one.
  Write("9.json", EXAMPLE);
  ASSERT_TRUE(maker->MakeMap(9));
  GameObject* built = maker->gameMap.Get();
  if (GetParam().text) Write("10.json", GetParam().text);
  // Counted after the good build and before the bad one, so even a half-built object left behind
  // changes the total.
  const size_t objectsBefore = sph::Object::LiveCount();

  sph::LogCapture cap;
  EXPECT_FALSE(maker->MakeMap(10));
  int errors = 0;
  for (const auto& line : cap.Lines()) errors += line.level == sph::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Error, "MapData/10")) << GetParam().name;
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Error, GetParam().expect)) << GetParam().name;
  EXPECT_EQ(sph::Object::LiveCount(), objectsBefore);
  EXPECT_EQ(maker->gameMap.Get(), built);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BadMapTest,
    testing::Values(BadMap{"Missing", nullptr, "no such resource"},
                    BadMap{"BrokenJson", "{\"data\": [{\"tag\": \"start\"},,]}", "line 1"},
                    BadMap{"PipeWithoutW", R"({"data": [{"tag": "start"}, {"tag": "pipe", "count": 2, "x": 0, "size": 1}]})",
                           "segment 1 (\"pipe\"): \"w\""},
                    BadMap{"Ball2048", R"({"data": [{"tag": "start", "balls": [{"tag": 2048, "x": 0, "y": 3}]}]})",
                           "balls[0].tag"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseBuildTest, MissingTemplateBuildsNothing) {
  Write("9.json", EXAMPLE);
  // The map itself is valid and has a stone with a trigger, so the empty template is what makes
  // the build fail.
  maker->rollBallTrigger = sph::Prefab();
  const size_t objectsBefore = sph::Object::LiveCount();
  sph::LogCapture cap;
  EXPECT_FALSE(maker->MakeMap(9));
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Error, "rollBallTrigger"));
  EXPECT_EQ(sph::Object::LiveCount(), objectsBefore);
  // Nothing was built before this, so gameMap is still empty.
  EXPECT_FALSE(maker->gameMap);
}

TEST_F(CourseBuildTest, MapCountIsCountedOncePerRun) {
  struct Row {
    int resources;
    int count;
  };
  // The count is 8 plus the map resources found, which are numbered from 9: three files give 11.
  for (Row row : {Row{0, 8}, Row{3, 11}}) {
    // -1 marks the count as not yet taken; without the reset the second row would get the first
    // row's answer.
    Maker::fileCounter = -1;
    for (int i = 0; i < row.resources; ++i) Write(std::to_string(9 + i) + ".json", EXAMPLE);
    sph::LogCapture cap;
    EXPECT_EQ(Maker::getMapCount(), row.count);
    Write("99.json", EXAMPLE);  // appears while the game runs: not seen
    EXPECT_EQ(Maker::getMapCount(), row.count);
    // The first call logs -1 before counting and the second logs the stored count, so both lines
    // appear.
    EXPECT_TRUE(cap.Contains("--Maker.getMapCount()--1-->-1"));
    EXPECT_TRUE(cap.Contains("--Maker.getMapCount()--1-->" + std::to_string(row.count)));
    // Logged once although the method ran twice, so the resources were searched a single time.
    EXPECT_EQ(cap.Count("--Maker.getMapCount()--2-->" + std::to_string(row.resources) + ",8"), 1u);
    // Removes 99.json and the numbered maps, which the next row would otherwise count.
    fs::remove_all(root_ / "MapData");
    fs::create_directories(root_ / "MapData");
  }
}

}  // namespace
