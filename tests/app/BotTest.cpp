// The bot's own quality check: from an empty store it plays the whole course
// cycle with several seeds and must win every course, nearly all of them at
// the first try. Difficulty tuning and the soak rest on the bot finishing
// levels, so a bot that gets worse must fail here, not only in a scenario.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "level/Maker.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "runner/GameManager.h"
#include "scenes/MainScene.h"

namespace {

constexpr double DT = 1.0 / 60.0;

struct CourseRecord {
  int tries = 0;
  int wins = 0;
  bool firstTryWon = false;
};

// Plays `levels` results from level 2 on course 0 with `seed`; per course index.
std::map<int, CourseRecord> PlayCycle(uint64_t seed, int levels) {
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", 2);  // the runner's own levels (level 1 goes on to the second scene)
  sph::EngineOptions options;
  options.randomSeed = seed;
  sph::Engine engine(options);
  auto input = std::make_shared<sph::ScriptedInput>();
  engine.SetInputSource(input);
  MainScene::Register(engine);
  engine.LoadSceneNow(MainScene::NAME);
  GameManager::quitRequested = false;

  std::map<int, CourseRecord> courses;
  sph_app::Bot bot(engine, DT, input);
  std::string error;
  const bool ok = bot.Play(levels, [&](const sph_app::BotLevelResult& r) {
    CourseRecord& c = courses[r.course];
    if (c.tries == 0) c.firstTryWon = r.won;
    ++c.tries;
    c.wins += r.won ? 1 : 0;
  }, error);
  EXPECT_TRUE(ok) << error;
  return courses;
}

TEST(BotTest, WinsEveryCourseOfTheCycleWithEverySeed) {
  sph::Log::SetEcho(false);
  const int courseCount = Maker::getMapCount();
  ASSERT_GT(courseCount, Maker::STATIC_LEVEL) << "the map resources were not found";
  // The whole cycle plus a few retries; a bot that loses more never reaches
  // the last courses and fails below.
  const int levels = courseCount + 4;
  for (const uint64_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto courses = PlayCycle(seed, levels);
    int firstTryWins = 0;
    for (int course = 0; course < courseCount; ++course) {
      const auto it = courses.find(course);
      ASSERT_NE(it, courses.end()) << "course " << course << " never reached";
      EXPECT_GE(it->second.wins, 1) << "course " << course << " lost " << it->second.tries << " times";
      firstTryWins += it->second.firstTryWon ? 1 : 0;
    }
    EXPECT_GE(firstTryWins * 10, courseCount * 9) << firstTryWins << " of " << courseCount << " won at the first try";
  }
  sph::Prefs::Close();
}

}  // namespace
