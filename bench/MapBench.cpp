// What reading a map costs beyond the bare JSON parse: the game parses,
// validates and translates a map resource every time it builds a course.
// The figure is the ratio pipeline / parse on the largest shipped map
// (counter "ratio" of BM_PipelineOverParse, both measured in the same
// iterations); the aim is 2 or less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "level/Maker.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"
#include "platform/Resources.h"

namespace {

const std::string& LargestMap() {
  static const std::string text = [] {
    sph::Resources::SetRoot(SPHAERA_ASSETS_DIR);
    auto all = sph::Resources::LoadAllText(MapReader::FOLDER);
    if (all.empty()) throw std::runtime_error("no map resources under " SPHAERA_ASSETS_DIR);
    auto largest = std::max_element(all.begin(), all.end(),
                                    [](const auto& a, const auto& b) { return a.text.size() < b.text.size(); });
    sph::Resources::UnloadUnused();
    return largest->text;
  }();
  return text;
}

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

}  // namespace
