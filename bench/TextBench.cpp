// What measuring interface lines costs with the per-glyph fallback, side by
// side in one run: English lines on a bare DejaVu face (arg 0, what the
// interface measured before the CJK faces), the same lines on the face the
// game draws with, DejaVu falling back to the three CJK faces (arg 1, its
// ratio to arg 0 is the fallback's price for Latin text), and Japanese
// lines, which cross from face to face, on that same face (arg 2). Every
// label is measured a few times a frame (its fit to the box, its lines).
// items_per_second (lines measured a second) is the figure to compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/FontSet.h"

namespace {

const std::vector<std::string> ENGLISH = {"Tap to play", "Level 12", "Settings", "You need 300 coins",
                                          "Watch a video for", "Level completed", "X3", "Do you want exit game ?"};
const std::vector<std::string> JAPANESE = {"タップしてプレイ", "レベル 12", "設定", "300コイン必要です",
                                           "動画を見てゲット", "レベルクリア", "X3", "ゲームを終了しますか？"};

void BM_MeasureLines(benchmark::State& state) {
  static sph::TextMeasure plain;
  static sph::FontSet fonts;
  sph::TextMeasure& face = state.range(0) == 0 ? plain : fonts.regular();
  const std::vector<std::string>& lines = state.range(0) == 2 ? JAPANESE : ENGLISH;
  if (!face.ok()) {
    state.SkipWithError("DejaVu font not installed");
    return;
  }
  if (state.range(0) == 2 && !fonts.MissingCjk().empty()) {
    state.SkipWithError(("no CJK faces: " + fonts.MissingCjk()).c_str());
    return;
  }
  int px = 20;
  for (auto _ : state) {
    for (const std::string& line : lines) benchmark::DoNotOptimize(face.Measure(line, px));
    px = px == 60 ? 20 : px + 8;  // a few sizes, all kept open, as labels use them
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_MeasureLines)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
