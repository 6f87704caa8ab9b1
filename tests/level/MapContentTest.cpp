// The map resources the game ships: numbered without gaps, every one passes
// the check, and every course lets a good run climb to 512 or more without
// having to touch a saw or a stone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "level/Maker.h"
#include "level/MapReader.h"
#include "platform/Resources.h"

namespace {

namespace fs = std::filesystem;
constexpr int FIRST_MAP = Maker::STATIC_LEVEL + 1;

// A good player's reach: sideways steering eases 9 % of the way per frame, so
// at cruising speed a lane change of 4.5 units takes a few units of forward
// travel. Allow 1.5 units sideways per unit forward, plus 2 units of contact
// between the two balls.
constexpr float SIDEWAYS_PER_FORWARD = 1.5f;
constexpr float CONTACT = 2.0f;
// How far off the line a saw or stone must stand for the run to pass it.
constexpr float CLEARANCE = 3.0f;
constexpr float STEER_LIMIT = 7.0f;

struct Spot {
  float z, x;
};

float X(const CourseJson& c) { return c["transform"]["position"][0].get<float>(); }
float Z(const CourseJson& c) { return c["transform"]["position"][2].get<float>(); }

// Follows a good run along a course description: it takes every ball of its
// own value it can reach, keeps to a pipe across every pipe segment, and
// returns the line it rolled plus the value it ends with.
struct RunLine {
  std::vector<Spot> line{{0.0f, 0.0f}};
  int value = 2;

  float LineX(float z) const {
    for (size_t i = 1; i < line.size(); ++i) {
      const auto &a = line[i - 1], &b = line[i];
      if (z >= a.z && z <= b.z) return b.z == a.z ? b.x : a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
    }
    return line.back().x;
  }
};

bool Reaches(const Spot& from, float z, float x) {
  return std::fabs(x - from.x) <= SIDEWAYS_PER_FORWARD * (z - from.z) + CONTACT;
}

RunLine GoodRun(const CourseJson& course) {
  struct Ball {
    float z, x;
    int value;
  };
  std::vector<Ball> balls;
  for (const auto& b : course["ball"]["children"]) balls.push_back({Z(b), X(b), b["tag"].get<int>()});
  std::sort(balls.begin(), balls.end(), [](const Ball& a, const Ball& b) { return a.z < b.z; });

  // Pipes laid side by side share their far end and their length.
  struct PipeRun {
    float from, to;
    std::vector<float> xs;
  };
  std::map<std::pair<float, float>, PipeRun> byEnd;
  for (const auto& p : course["bridge"]["children"]) {
    float length = p["transform"]["scale"][2].get<float>() / 30.0f * Maker::PIPE_SIZE;
    auto& run = byEnd[{Z(p), length}];
    run.from = Z(p) - length;
    run.to = Z(p);
    run.xs.push_back(X(p));
  }
  std::vector<PipeRun> pipes;
  for (auto& [key, run] : byEnd) pipes.push_back(run);
  std::sort(pipes.begin(), pipes.end(), [](const PipeRun& a, const PipeRun& b) { return a.from < b.from; });

  RunLine run;
  size_t next = 0;
  auto takeBallsBefore = [&](float z) {
    for (; next < balls.size() && balls[next].z < z; ++next) {
      const auto& b = balls[next];
      if (b.value == run.value && std::fabs(b.x) <= STEER_LIMIT && Reaches(run.line.back(), b.z, b.x)) {
        run.line.push_back({b.z, b.x});
        run.value *= 2;
      }
    }
  };
  for (const auto& pipe : pipes) {
    takeBallsBefore(pipe.from);
    // The pipe to keep to: the one holding a ball of the run's value, else the nearest.
    float aim = run.line.back().x;
    for (size_t i = next; i < balls.size() && balls[i].z <= pipe.to; ++i)
      if (balls[i].value == run.value) {
        aim = balls[i].x;
        break;
      }
    float side = *std::min_element(pipe.xs.begin(), pipe.xs.end(),
                                   [&](float a, float b) { return std::fabs(a - aim) < std::fabs(b - aim); });
    if (!Reaches(run.line.back(), pipe.from, side)) return run;  // falls into the water
    run.line.push_back({pipe.from, side});
    for (; next < balls.size() && balls[next].z <= pipe.to; ++next) {
      if (balls[next].value == run.value && std::fabs(balls[next].x - side) < 0.5f) run.value *= 2;
    }
    run.line.push_back({pipe.to, side});
  }
  takeBallsBefore(INFINITY);
  return run;
}

class MapContentTest : public testing::Test {
 protected:
  void SetUp() override { sph::Resources::SetRoot(SPHAERA_ASSETS_DIR); }
};

TEST_F(MapContentTest, MapsAreNumberedWithoutGaps) {
  int count = MapReader::CountMapResources();
  EXPECT_GE(count, 12);
  for (const auto& entry : fs::directory_iterator(fs::path(SPHAERA_ASSETS_DIR) / MapReader::FOLDER)) {
    auto stem = entry.path().stem().string();
    bool numbered = !stem.empty() && std::all_of(stem.begin(), stem.end(), ::isdigit) && stem[0] != '0';
    ASSERT_TRUE(numbered) << entry.path();
    int n = std::stoi(stem);
    EXPECT_TRUE(n >= FIRST_MAP && n < FIRST_MAP + count) << entry.path() << " outside 9 .. " << FIRST_MAP + count - 1;
  }
}

TEST_F(MapContentTest, EveryMapConformsAndAGoodRunReaches512) {
  int count = MapReader::CountMapResources();
  for (int level = FIRST_MAP; level < FIRST_MAP + count; ++level) {
    SCOPED_TRACE(MapReader::ResourcePath(level));
    MapDocument doc = MapReader::LoadChecked(level);
    for (const auto& p : doc.problems) ADD_FAILURE() << p.ToString();
    if (!doc.Ok()) continue;

    Maker maker;
    CourseDocument course = maker.TransformTranslater(doc.Data());
    ASSERT_FALSE(course["finish"]["children"].empty()) << "no finish";
    EXPECT_LE(maker.finishOffset, 3);

    RunLine run = GoodRun(course);
    EXPECT_GE(run.value, 512);
    float lastBall = run.line.back().z;
    for (const char* group : {"thorn", "roll"}) {
      for (const auto& o : course[group]["children"]) {
        if (Z(o) > lastBall) continue;  // past the last ball the run is free to dodge
        EXPECT_GE(std::fabs(run.LineX(Z(o)) - X(o)), CLEARANCE) << group << " at z " << Z(o);
      }
    }
    for (const auto& s : run.line) EXPECT_LE(std::fabs(s.x), STEER_LIMIT);
  }
}

}  // namespace
