// The runner scene's costs: frames while the bot plays the longest built-in
// course, logic and physics apart; building the largest map resource beside
// parsing its JSON alone; and a whole level's game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "scenes/MainScene.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr int LONGEST_COURSE = 7;

struct Scene {
  sph::Engine engine;
  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  Scene(int course) {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("LEVEL", 2);
    sph::Prefs::SetInt("PATHCREATORID", course);
    engine.SetInputSource(input);
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
  }
};

// Whole frames of a run on the longest course, with the bot steering.
void BM_RunnerFrame(benchmark::State& state) {
  Scene s(LONGEST_COURSE);
  sph_app::Bot bot(s.engine, DT, s.input);
  std::string error;
  bot.Play(0, [](const sph_app::BotLevelResult&) {}, error);  // settles the start-up
  s.engine.RunFrames(150, DT);
  sph::UiTester::Tap("PlayPanel");
  for (auto _ : state) {
    s.engine.Frame(DT);
    if (GameManager::instance && GameManager::instance->_isStopped) {
      state.PauseTiming();
      sph::Prefs::SetInt("PATHCREATORID", LONGEST_COURSE);
      GameManager::instance->FailTab(true);
      s.engine.RunFrames(150, DT);
      sph::UiTester::Tap("PlayPanel");
      state.ResumeTiming();
    }
  }
  state.SetLabel("us per frame, logic and physics");
}

// Physics steps alone on the same scene (the frame's physics share).
void BM_RunnerPhysicsStep(benchmark::State& state) {
  Scene s(LONGEST_COURSE);
  s.engine.RunFrames(150, DT);
  sph::UiTester::Tap("PlayPanel");
  auto* world = s.engine.GetSystem<sph::PhysicsWorld>();
  for (auto _ : state) {
    if (world) world->FixedStep(0.02f);
  }
  state.SetLabel("us per 0.02 s physics step");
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

// Game seconds simulated per wall second while the bot plays a whole level.
void BM_HeadlessLevel(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    Scene s(LONGEST_COURSE);
    sph_app::Bot bot(s.engine, DT, s.input);
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    double g0 = sph::Time::time();
    bot.Play(1, [](const sph_app::BotLevelResult&) {}, error);
    game += sph::Time::time() - g0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

}  // namespace

BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerPhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildLargestMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLargestMapJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
