// What translating at draw time costs: the texts of 2,000 labels (the size of
// the busiest interface tree we measure in UiBench), read as the player sees
// them, side by side in one run:
//   - English: no catalogue, every label its own id;
//   - Russian: the fixture catalogue active, most labels found in it, a
//     composed "Level {0}" and a counted "You need {0} coin(s)" among them;
//   - the bare work: copying the 2,000 English strings, the least any read
//     of them costs.
// Aim: the Russian pass within a few times the English one and far below a
// millisecond (the interface's whole frame budget is 4 ms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kLabels = 2000;

std::vector<sph::Text> Labels() {
  const char* ids[] = {"Play", "Settings", "Language", "Untranslated", "42"};
  std::vector<sph::Text> labels(kLabels);
  for (int i = 0; i < kLabels; ++i) {
    if (i % 7 == 0) labels[i].SetMessage(sph::Message("Level {0}", {std::to_string(i)}));
    else if (i % 11 == 0) labels[i].SetMessage(sph::Message::Plural("You need {0} coin", "You need {0} coins", i, {std::to_string(i)}));
    else labels[i].text = ids[i % 5];
  }
  return labels;
}

std::shared_ptr<const sph::MoCatalog> Russian() {
  std::ifstream in(std::string(SPHAERA_I18N_FIXTURES) + "/ru.mo", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto c = sph::MoCatalog::Parse(bytes.str(), error);
  return c ? std::make_shared<sph::MoCatalog>(std::move(*c)) : nullptr;
}

void Shown(benchmark::State& state, bool russian) {
  const std::vector<sph::Text> labels = Labels();
  if (russian) {
    auto ru = Russian();
    if (!ru) {
      state.SkipWithError("fixture catalogue ru.mo not readable");
      return;
    }
    sph::SetActiveCatalog(ru, "ru");
  }
  size_t bytes = 0;
  for (auto _ : state)
    for (const sph::Text& t : labels) {
      const std::string s = t.Shown();
      bytes += s.size();
      benchmark::DoNotOptimize(s.data());
    }
  sph::SetActiveCatalog(nullptr, "");
  state.counters["labels_per_s"] = benchmark::Counter(static_cast<double>(kLabels), benchmark::Counter::kIsIterationInvariantRate);
  benchmark::DoNotOptimize(bytes);
}

void BM_ShownEnglish(benchmark::State& state) { Shown(state, false); }
void BM_ShownRussian(benchmark::State& state) { Shown(state, true); }

void BM_BareCopy(benchmark::State& state) {
  const std::vector<sph::Text> labels = Labels();
  for (auto _ : state)
    for (const sph::Text& t : labels) {
      const std::string s = t.text;
      benchmark::DoNotOptimize(s.data());
    }
  state.counters["labels_per_s"] = benchmark::Counter(static_cast<double>(kLabels), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BareCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShownEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShownRussian)->Unit(benchmark::kMicrosecond);

}  // namespace
