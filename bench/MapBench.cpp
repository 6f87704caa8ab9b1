// What reading a map costs beyond the bare JSON parse: the game parses,
// validates and translates a map resource every time it builds a course.
// The figure is the ratio pipeline / parse on the largest shipped map
// (counter "ratio" of BM_PipelineOverParse, both measured in the same
// iterations); the aim is 2 or less.
//
// Building a course goes further: Maker::MakeMap loads the resource, checks
// and translates it and creates every scene object of the course. Counter
// "ratio" of BM_BuildOverParse is that build (the course torn down outside
// the timed part) over the bare parse of the same text, both in the same
// iterations. The templates are small stand-ins (an object with a box
// collider, a stone with a rigid body), so the figure is the builder's own
// cost plus the engine's object creation, not the meshes of the real scene.
// It includes reading the resource file, which every real build does too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "level/Maker.h"
#include "level/NewRoadManager.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

struct LargestResource {
  std::string text;
  int level = 0;  // resource number, "MapData/<level>"
};

const LargestResource& Largest() {
  static const LargestResource largestMap = [] {
    sph::Resources::SetRoot(SPHAERA_ASSETS_DIR);
    auto all = sph::Resources::LoadAllText(MapReader::FOLDER);
    if (all.empty()) throw std::runtime_error("no map resources under " SPHAERA_ASSETS_DIR);
    auto largest = std::max_element(all.begin(), all.end(),
                                    [](const auto& a, const auto& b) { return a.text.size() < b.text.size(); });
    sph::Resources::UnloadUnused();
    const std::string prefix = std::string(MapReader::FOLDER) + "/";
    return LargestResource{largest->text, std::stoi(largest->path.substr(prefix.size()))};
  }();
  return largestMap;
}

const std::string& LargestMap() { return Largest().text; }

// A builder with stand-in templates, each with what a course object has at
// least: a collider (and a rigid body for the stone).
sph::Prefab Solid(const char* name) {
  return sph::Prefab(name, [](sph::GameObject& root) { root.AddComponent<sph::BoxCollider>(); });
}

Maker* BenchMaker() {
  sph::Log::SetEcho(false);
  Maker* maker = sph::CreateObject("Maker")->AddComponent<Maker>();
  maker->road = Solid("Road");
  maker->thorn = Solid("Saw");
  for (auto& ball : maker->balls)
    ball = sph::Prefab("Ball", [](sph::GameObject& root) {
      root.AddComponent<sph::SphereCollider>();
      root.AddComponent<sph::Rigidbody>();
    });
  maker->finishArea = Solid("Finish");
  maker->pipe = Solid("Pipe");
  maker->rollBall = sph::Prefab("Stone", [](sph::GameObject& root) {
    root.AddComponent<sph::SphereCollider>();
    root.AddComponent<sph::Rigidbody>();
  });
  maker->rollBallTrigger = sph::Prefab("StoneTrigger", [](sph::GameObject& root) {
    sph::GameObject* zone = sph::CreateObject("Zone", root.transform());
    zone->AddComponent<sph::BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<NewRoadManager>();
  });
  maker->track = Solid("Track");
  return maker;
}

void Build(Maker& maker, int level) {
  if (!maker.MakeMap(level)) throw std::runtime_error("the largest map resource did not build");
  benchmark::DoNotOptimize(maker.gameMap);
}

void TearDown(Maker& maker) { sph::DestroyImmediate(maker.gameMap.Get()); }

void ParseOnly(const std::string& text) {
  auto doc = nlohmann::json::parse(text);
  benchmark::DoNotOptimize(doc);
}

void Pipeline(const std::string& text) {
  MapDocument doc = MapReader::Parse(text, "bench");
  auto problems = MapValidator::Validate(doc.root, doc.source);
  if (!problems.empty()) throw std::runtime_error(problems[0].ToString());
  Maker maker;
  CourseDocument course = maker.TransformTranslater(doc.Data());
  benchmark::DoNotOptimize(course);
}

void BM_ParseOnly(benchmark::State& state) {
  const auto& text = LargestMap();
  for (auto _ : state) ParseOnly(text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnly);

void BM_ParseValidateTranslate(benchmark::State& state) {
  const auto& text = LargestMap();
  for (auto _ : state) Pipeline(text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseValidateTranslate);

// Both in every iteration, so that a busy machine slows them alike.
void BM_PipelineOverParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto& text = LargestMap();
  Clock::duration parse{}, pipeline{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ParseOnly(text);
    auto t1 = Clock::now();
    Pipeline(text);
    auto t2 = Clock::now();
    parse += t1 - t0;
    pipeline += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(pipeline.count()) / static_cast<double>(parse.count());
}
BENCHMARK(BM_PipelineOverParse);

void BM_BuildCourse(benchmark::State& state) {
  const auto& largest = Largest();
  sph::Engine engine;
  Maker* maker = BenchMaker();
  for (auto _ : state) {
    Build(*maker, largest.level);
    state.PauseTiming();
    TearDown(*maker);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildCourse);

// Build and bare parse in every iteration, so that a busy machine slows them alike.
void BM_BuildOverParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto& largest = Largest();
  sph::Engine engine;
  Maker* maker = BenchMaker();
  Clock::duration parse{}, build{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ParseOnly(largest.text);
    auto t1 = Clock::now();
    Build(*maker, largest.level);
    auto t2 = Clock::now();
    TearDown(*maker);
    parse += t1 - t0;
    build += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(build.count()) / static_cast<double>(parse.count());
  state.counters["build_us"] =
      std::chrono::duration<double, std::micro>(build).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildOverParse);

}  // namespace
