/*
 * Generates maps from a seed, difficulty, length and hazard, and checks that they can be won as
 * well as read. Translate takes the generated text through the reader, the validator and Maker,
 * giving the course as the builder sees it. CleanLine then walks that course by distance and works
 * out the path of a player who merges each matching ball. The tests compare the value reached with
 * the target and measure how far hazards lie from the path. The rest cover repeatability, hazard
 * counts, and difficulty names and bands.
 */
#include "MapGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level/Maker.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"

namespace {

using nlohmann::json;

constexpr Difficulty ALL[] = {Difficulty::EASY, Difficulty::MEDIUM, Difficulty::HARD};

struct Course {
  json description;  // as the builder reads it
  std::vector<std::string> problems;
};

// Validation runs only on text that parsed, and the description is filled only when no problem was
// found, so callers should look at the problems first. Dumping and parsing again turns Maker's
// result into the plain json type used here.
Course Translate(const std::string& text) {
  Course c;
  MapDocument doc = MapReader::Parse(text, "generated");
  if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
  for (const auto& p : doc.problems) c.problems.push_back(p.ToString());
  if (doc.Ok()) c.description = json::parse(Maker().TransformTranslater(doc.Data()).dump());
  return c;
}

float X(const json& c) { return c["transform"]["position"][0].get<float>(); }
float Z(const json& c) { return c["transform"]["position"][2].get<float>(); }

// The line a player takes by merging every ball of its value in order of
// distance and holding its lane across pipes: its spots (z, x), straight in
// between, and the value it ends with.
struct Line {
  // The starting spot means the list is never empty, so taking its last element is always valid.
  std::vector<std::pair<float, float>> spots{{0.0f, 0.0f}};
  int value = 2;
  // Spots must be in rising z. Between (0, 0) and (10, 4), z 5 gives 0 + 4 × 5 / 10 = 2; beyond
  // the last spot the line keeps its x.
  float At(float z) const {
    for (size_t i = 1; i < spots.size(); ++i)
      if (z <= spots[i].first) {
        const auto &a = spots[i - 1], &b = spots[i];
        // Two spots at the same z would divide by zero, so the later one's x is used.
        return b.first == a.first ? b.second : a.second + (b.second - a.second) * (z - a.first) / (b.first - a.first);
      }
    return spots.back().second;
  }
};

Line CleanLine(const json& course) {
  struct Event {
    float z;
    int value;                // a ball's value, or 0 for a pipe crossing
    std::vector<float> xs;    // the ball's x, or the crossing's pipes
    float end = 0;            // a crossing's far end
  };
  std::vector<Event> events;
  for (const json& b : course["ball"]["children"]) events.push_back({Z(b), b["tag"].get<int>(), {X(b)}});
  for (const json& p : course["bridge"]["children"]) {
    // A pipe's position is its far end, and its near end follows from its scale: 30 spans one
    // PIPE_SIZE, 60 spans two.
    const float end = Z(p), start = end - p["transform"]["scale"][2].get<float>() / 30.0f * Maker::PIPE_SIZE;
    // Pipes lying side by side end at exactly the same z and are gathered into one crossing, whose
    // start comes from the first of them.
    auto same = std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.value == 0 && e.end == end; });
    if (same == events.end()) events.push_back({start, 0, {X(p)}, end});
    else same->xs.push_back(X(p));
  }
  // Balls were added before pipes and the sort is stable, so a ball at the very start of a
  // crossing is taken first.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.z < b.z; });
  Line line;
  for (const Event& e : events) {
    const auto last = line.spots.back();  // a copy: the spots grow below
    if (e.value == 0) {
      // The line is on one of the pipes when it reaches them, without a swerve.
      const bool onOne = std::any_of(e.xs.begin(), e.xs.end(), [&](float x) { return std::fabs(x - last.second) < 0.01f; });
      EXPECT_TRUE(onOne) << "no pipe in the line's lane at the crossing from z " << e.z;
      line.spots.push_back({e.z, last.second});
      // Two spots with the same x hold the lane for the whole length of the pipe.
      line.spots.push_back({e.end, last.second});
    } else if (e.value == line.value) {
      // One lane (4.5) sideways at most from one spot to the next.
      EXPECT_LE(std::fabs(e.xs[0] - last.second), 4.5f) << "ball at z " << e.z;
      line.spots.push_back({e.z, e.xs[0]});
      // Only a ball equal to the current value counts: from 2, the balls 2, 8, 4 give 4, pass the
      // 8 by, then give 8.
      line.value *= 2;
    }
  }
  return line;
}

TEST(MapGeneratorTest, TheSameArgumentsWriteTheSameTextAndOthersDiffer) {
  for (Difficulty d : ALL) {
    const std::string a = MapGenerator::Generate(42, d, 12, MapGenerator::StartHazard(d));
    EXPECT_EQ(a, MapGenerator::Generate(42, d, 12, MapGenerator::StartHazard(d)));
    EXPECT_NE(a, MapGenerator::Generate(43, d, 12, MapGenerator::StartHazard(d)));
  }
}

TEST(MapGeneratorTest, EveryMapPassesCheckAndHasACleanLineToItsTarget) {
  // Covers 3 difficulties, 3 lengths, 3 hazards and 15 seeds, 405 maps, including both ends of the
  // length and hazard ranges.
  for (Difficulty d : ALL)
    for (int length : {MapGenerator::MIN_LENGTH, 12, MapGenerator::MAX_LENGTH})
      for (double hazard : {0.0, MapGenerator::StartHazard(d), 1.0})
        for (uint64_t seed = 1; seed <= 15; ++seed) {
          SCOPED_TRACE(std::string(MapGenerator::Name(d)) + " length " + std::to_string(length) + " hazard " +
                       std::to_string(hazard) + " seed " + std::to_string(seed));
          const Course c = Translate(MapGenerator::Generate(seed, d, length, hazard));
          // Stops the test here, because a map with problems has no description for CleanLine to
          // walk.
          ASSERT_TRUE(c.problems.empty()) << c.problems.front();
          const Line line = CleanLine(c.description);
          EXPECT_EQ(line.value, MapGenerator::TargetValue(d, length));
          // No saw or stone within a lane of the line.
          for (const char* group : {"thorn", "roll"})
            for (const json& h : c.description[group]["children"])
              EXPECT_GE(std::fabs(X(h) - line.At(Z(h))), 3.0f) << group << " at z " << Z(h);
        }
}

TEST(MapGeneratorTest, TargetsRiseWithDifficultyAndFitShortCourses) {
  EXPECT_EQ(MapGenerator::TargetValue(Difficulty::EASY, 12), 256);
  EXPECT_EQ(MapGenerator::TargetValue(Difficulty::MEDIUM, 12), 512);
  EXPECT_EQ(MapGenerator::TargetValue(Difficulty::HARD, 12), 1024);
  // The shortest course lowers the hard target from 1024 to 256.
  EXPECT_EQ(MapGenerator::TargetValue(Difficulty::HARD, MapGenerator::MIN_LENGTH), 256);
}

TEST(MapGeneratorTest, MoreHazardLaysMoreOfWhatEndsRuns) {
  auto count = [](double hazard) {
    int n = 0;
    // Adding up 20 seeds compares the trend rather than the luck of one map, and each hazard level
    // uses the same seeds.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      const json c = Translate(MapGenerator::Generate(seed, Difficulty::MEDIUM, 12, hazard)).description;
      n += static_cast<int>(c["thorn"]["children"].size() + c["roll"]["children"].size() + c["bridge"]["children"].size());
    }
    return n;
  };
  const int none = count(0.0), half = count(0.5), full = count(1.0);
  EXPECT_LT(none, half);
  EXPECT_LT(half, full);
}

TEST(MapGeneratorTest, DifficultyNamesAndBands) {
  for (Difficulty d : ALL) EXPECT_EQ(MapGenerator::ParseDifficulty(MapGenerator::Name(d)), d);
  // Names are matched with their case, so a capital letter gives no difficulty.
  EXPECT_FALSE(MapGenerator::ParseDifficulty("Hard"));
  // The lower bounds belong to their bands: easy accepts 90 but not 89.9.
  EXPECT_TRUE(MapGenerator::Band(Difficulty::EASY).Contains(90));
  EXPECT_FALSE(MapGenerator::Band(Difficulty::EASY).Contains(89.9));
  EXPECT_TRUE(MapGenerator::Band(Difficulty::MEDIUM).Contains(60));
  EXPECT_FALSE(MapGenerator::Band(Difficulty::MEDIUM).Contains(95));
  EXPECT_TRUE(MapGenerator::Band(Difficulty::HARD).Contains(45));
  EXPECT_FALSE(MapGenerator::Band(Difficulty::HARD).Contains(61));
}

}  // namespace
