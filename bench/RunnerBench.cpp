// The runner scene's costs: frames while the bot plays the longest built-in
// course, logic and physics apart; building the largest map resource beside
// parsing its JSON alone; and a whole level's game seconds per wall second
// in each scene, beside its baseline from the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "level/Maker.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "scenes/FollowScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SecondScene.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr int LONGEST_COURSE = 7;

// Wall time spent in the physics system's steps (Bullet plus the contact
// hooks it calls), measured by two systems registered either side of it.
struct PhysicsClock {
  std::chrono::steady_clock::time_point stepStart;
  std::chrono::nanoseconds spent{0};
};

class PhysicsStepStart final : public sph::EngineSystem {
 public:
  explicit PhysicsStepStart(PhysicsClock& c) : clock_(c) {}
  void FixedStep(float) override { clock_.stepStart = std::chrono::steady_clock::now(); }

 private:
  PhysicsClock& clock_;
};

class PhysicsStepEnd final : public sph::EngineSystem {
 public:
  explicit PhysicsStepEnd(PhysicsClock& c) : clock_(c) {}
  void FixedStep(float) override { clock_.spent += std::chrono::steady_clock::now() - clock_.stepStart; }

 private:
  PhysicsClock& clock_;
};

struct Scene {
  sph::Engine engine;
  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  explicit Scene(int course, PhysicsClock* clock = nullptr) {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("LEVEL", 2);
    sph::Prefs::SetInt("PATHCREATORID", course);
    engine.SetInputSource(input);
    if (clock) {
      // Systems step in the order they were added: start, physics, end.
      engine.AddSystem<PhysicsStepStart>(*clock);
      sph::PhysicsWorld::Of(engine);
      engine.AddSystem<PhysicsStepEnd>(*clock);
    }
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
  }
};

bool Running() { return GameManager::instance && !GameManager::instance->_isStopped; }

// A fresh scene on the longest course with the bot at the controls, driven
// (home page wait, play tap) until the run is under way.
struct BotRun {
  std::unique_ptr<Scene> scene;
  std::unique_ptr<sph_app::Bot> bot;
  explicit BotRun(PhysicsClock& clock, int course = LONGEST_COURSE) {
    scene = std::make_unique<Scene>(course, &clock);
    bot = std::make_unique<sph_app::Bot>(scene->engine, DT, scene->input);
    // The controller reads as running until its Start stops it for the home page.
    Frame();
    for (int i = 0; i < 3000 && !Running(); ++i) Frame();
  }
  void Frame() {
    bot->Drive();
    scene->engine.Frame(DT);
  }
};

// Frames of a run on the longest course, the bot steering every frame (it
// reads the road ahead and moves the finger, as in --bot). Frames outside
// the run (home page, result pages) are not timed; when a run ends, a fresh
// scene starts the course again. Physics and logic are reported apart.
void BM_RunnerFrame(benchmark::State& state) {
  PhysicsClock clock;
  auto run = std::make_unique<BotRun>(clock);
  if (!Running()) {
    state.SkipWithError("the bot did not start a run");
    return;
  }
  clock.spent = {};
  int64_t frames = 0, runsEnded = 0;
  int ballNow = 0;
  const auto t0 = std::chrono::steady_clock::now();
  std::chrono::nanoseconds untimed{0};
  for (auto _ : state) {
    run->Frame();
    ++frames;
    if (!Running()) {
      state.PauseTiming();
      ++runsEnded;
      const auto p0 = std::chrono::steady_clock::now();
      const auto physicsBefore = clock.spent;
      run.reset();
      run = std::make_unique<BotRun>(clock);
      clock.spent = physicsBefore;  // the restart's own steps are not the run's
      untimed += std::chrono::steady_clock::now() - p0;
      state.ResumeTiming();
    }
  }
  const double wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0 - untimed).count();
  const double physicsUs = std::chrono::duration<double, std::micro>(clock.spent).count();
  // The bot really plays: the ball value of the run under way at the end.
  if (Player* p = Player::instance.Get()) ballNow = Player::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, 10))];
  state.counters["runs_ended"] = static_cast<double>(runsEnded);
  state.counters["ball_value"] = ballNow;
  if (frames > 0) {
    state.counters["frame_us"] = wallUs / static_cast<double>(frames);
    state.counters["physics_us"] = physicsUs / static_cast<double>(frames);
    state.counters["logic_us"] = (wallUs - physicsUs) / static_cast<double>(frames);
  }
  state.SetLabel("per frame: bot and game logic, physics steps apart");
}

// ---- cost against the course's length and its balls

// The map course with the most segments, stretched: its middle segments
// (between the start and the finish) repeated `times` times, and each road
// segment's balls repeated `ballCopies` times a little further along it.
// Written, with links to every other asset, to a folder of its own that
// becomes the resource root; the course index that builds it is returned.
struct StretchedCourse {
  std::filesystem::path root;
  int course = 0;
};

StretchedCourse Stretch(const std::filesystem::path& assets, int times, int ballCopies) {
  namespace fs = std::filesystem;
  int map = 0;
  size_t most = 0;
  nlohmann::json best;
  for (const auto& entry : fs::directory_iterator(assets / "MapData")) {
    std::ifstream in(entry.path());
    nlohmann::json j = nlohmann::json::parse(in);
    if (j["data"].size() > most) {
      most = j["data"].size();
      map = std::stoi(entry.path().stem().string());
      best = j;
    }
  }
  const nlohmann::json& data = best["data"];
  nlohmann::json out = nlohmann::json::array();
  out.push_back(data.front());
  for (int t = 0; t < times; ++t)
    for (size_t i = 1; i + 1 < data.size(); ++i) {
      nlohmann::json seg = data[i];
      if (seg.contains("balls")) {
        nlohmann::json balls = seg["balls"];
        for (int c = 1; c < ballCopies; ++c)
          for (nlohmann::json b : seg["balls"]) {
            b["y"] = b["y"].get<float>() + 1.5f * static_cast<float>(c);
            balls.push_back(b);
          }
        seg["balls"] = balls;
      }
      out.push_back(seg);
    }
  out.push_back(data.back());
  StretchedCourse sc;
  sc.root = fs::temp_directory_path() / ("sphaera-bench-course-" + std::to_string(getpid()) + "-" +
                                         std::to_string(times) + "x" + std::to_string(ballCopies));
  fs::remove_all(sc.root);
  fs::create_directories(sc.root / "MapData");
  for (const auto& entry : fs::directory_iterator(assets))
    if (entry.path().filename() != "MapData") fs::create_symlink(fs::absolute(entry.path()), sc.root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(assets / "MapData"))
    if (entry.path().stem().string() != std::to_string(map))
      fs::create_symlink(fs::absolute(entry.path()), sc.root / "MapData" / entry.path().filename());
  std::ofstream(sc.root / "MapData" / (std::to_string(map) + ".json")) << nlohmann::json{{"data", out}}.dump();
  sc.course = map - 1;  // map resource N is course N - 1
  return sc;
}

// Frame cost while the bot plays the first FRAMES frames of a run on the
// longest map course stretched 1, 2, 4 and 8 times (argument: copies of each
// roadside ball). The lengths alternate frame block by frame block, so load
// hits all alike. A frame should cost what is near the ball: the slope (extra
// microseconds per frame for each extra course length) should be near zero.
void BM_RunnerFrameByCourseLength(benchmark::State& state) {
  const int ballCopies = static_cast<int>(state.range(0));
  constexpr int LENGTHS[] = {1, 2, 4, 8};
  constexpr int FRAMES = 300;  // five game seconds of the run
  const std::filesystem::path assets = sph::Resources::Root();
  std::vector<StretchedCourse> courses;
  for (int times : LENGTHS) courses.push_back(Stretch(assets, times, ballCopies));
  double us[4] = {0, 0, 0, 0};
  int64_t frames[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    for (size_t k = 0; k < courses.size(); ++k) {
      state.PauseTiming();
      sph::Resources::SetRoot(courses[k].root);
      sph::Resources::UnloadUnused();
      Maker::fileCounter = -1;
      PhysicsClock clock;
      BotRun run(clock, courses[k].course);
      state.ResumeTiming();
      const auto t0 = std::chrono::steady_clock::now();
      int n = 0;
      for (; n < FRAMES && Running(); ++n) run.Frame();
      us[k] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      frames[k] += n;
    }
  }
  sph::Resources::SetRoot(assets);
  sph::Resources::UnloadUnused();
  Maker::fileCounter = -1;
  for (const StretchedCourse& c : courses) std::filesystem::remove_all(c.root);
  // Least squares of frame cost against length.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k < 4; ++k) {
    const double y = frames[k] > 0 ? us[k] / static_cast<double>(frames[k]) : 0.0;
    state.counters["frame_us_x" + std::to_string(LENGTHS[k])] = y;
    sx += LENGTHS[k];
    sy += y;
    sxx += LENGTHS[k] * LENGTHS[k];
    sxy += LENGTHS[k] * y;
  }
  state.counters["slope_us_per_length"] = (4 * sxy - sx * sy) / (4 * sxx - sx * sx);
  state.SetLabel(std::to_string(ballCopies) + " of each roadside ball; lengths 1, 2, 4, 8 x the longest map course");
}

int LargestMap() {
  int best = 9;
  size_t bestSize = 0;
  for (const auto& r : sph::Resources::LoadAllText("MapData"))
    if (r.text.size() > bestSize) {
      bestSize = r.text.size();
      best = std::stoi(r.path.substr(r.path.find('/') + 1));
    }
  sph::Resources::UnloadUnused();
  return best;
}

void BM_BuildLargestMap(benchmark::State& state) {
  Scene s(0);
  int map = LargestMap();
  Maker* maker = Maker::Instance.Get();
  for (auto _ : state) {
    if (sph::GameObject* old = sph::GameObject::FindWithTag("PathCreator")) sph::DestroyImmediate(old);
    maker->MakeMap(map);
  }
  state.SetLabel("map " + std::to_string(map) + ", read, checked and built");
}

void BM_ParseLargestMapJson(benchmark::State& state) {
  int map = LargestMap();
  std::string text = *sph::Resources::LoadText("MapData/" + std::to_string(map));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetLabel("map " + std::to_string(map) + ", JSON parse alone");
}

// Game seconds simulated per wall second while the bot plays a whole level
// of `scene`, beside its baseline from the same run: the same level with
// every body kept awake, as the world stepped before bodies at rest fell
// asleep. The two alternate within each iteration, so machine load hits both
// alike, and they must play out the same. Aim: 1,000 game seconds per wall
// second in every scene.
void HeadlessLevel(benchmark::State& state, const char* scene, int level, int course) {
  double game[2] = {0, 0}, wall[2] = {0, 0};
  for (auto _ : state) {
    sph_app::BotLevelResult result[2];
    for (int keepAwake = 0; keepAwake < 2; ++keepAwake) {
      sph::Log::SetEcho(false);
      sph::Prefs::OpenInMemory();
      sph::Prefs::SetInt("LEVEL", level);
      sph::Prefs::SetInt("PATHCREATORID", course);
      sph::Engine engine;
      auto input = std::make_shared<sph::ScriptedInput>();
      engine.SetInputSource(input);
      sph::PhysicsWorld::Of(engine).SetSleepAtRest(keepAwake == 0);
      SceneRegistry::RegisterAll(engine);
      engine.LoadSceneNow(scene);
      sph_app::Bot bot(engine, DT, input);
      std::string error;
      const auto t0 = std::chrono::steady_clock::now();
      const double g0 = sph::Time::time();
      bot.Play(1, [&](const sph_app::BotLevelResult& r) { result[keepAwake] = r; }, error);
      game[keepAwake] += sph::Time::time() - g0;
      wall[keepAwake] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (result[0].scene != scene) {
      state.SkipWithError(("the level was played in " + result[0].scene + ", not " + scene).c_str());
      return;
    }
    if (result[0].won != result[1].won || result[0].ballValue != result[1].ballValue) {
      state.SkipWithError("the level played out differently with bodies kept awake");
      return;
    }
  }
  const double speed = wall[0] > 0 ? game[0] / wall[0] : 0;
  const double baseline = wall[1] > 0 ? game[1] / wall[1] : 0;
  state.counters["game_s_per_wall_s"] = speed;
  state.counters["baseline_awake"] = baseline;
  state.counters["speedup"] = baseline > 0 ? speed / baseline : 0;
  state.SetLabel(std::string(scene) + ": game seconds per wall second; baseline: every body kept awake");
}

// The runner on its longest built-in course; the follow scene's first level;
// the second scene's level (where a fresh install's first level may go).
void BM_HeadlessLevel(benchmark::State& state) { HeadlessLevel(state, MainScene::NAME, 2, LONGEST_COURSE); }
void BM_HeadlessFollowLevel(benchmark::State& state) { HeadlessLevel(state, FollowScene::NAME, 1, 0); }
void BM_HeadlessSecondLevel(benchmark::State& state) { HeadlessLevel(state, SecondScene::NAME, 1, 0); }

}  // namespace

BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerFrameByCourseLength)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLargestMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLargestMapJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessFollowLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessSecondLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
