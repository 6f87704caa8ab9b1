// Per-frame cost of 5,000 running tweens, side by side with a bare loop doing
// the same interpolation (same ease, same yoyo timing, same writes), so the
// tween machinery's overhead reads off as a ratio. Two targets: Transform
// positions (the common case; the write itself costs) and plain floats
// (the machinery alone).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int TWEENS = 5000;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float DURATION = 1.5f;  // seconds per half-cycle, as the bobbing balls

// Position of the bare loop's value at `time`: yoyo in-out quad, half-cycles of DURATION.
inline float YoyoFraction(double time) {
  const double loops = time / DURATION;
  const double whole = std::floor(loops);
  double u = loops - whole;
  if (static_cast<long long>(whole) % 2 == 1) u = 1.0 - u;
  return sph::Easing::InOutQuad(static_cast<float>(u));
}

void BM_TweenSystemTransforms(benchmark::State& state) {
  sph::Engine engine;
  for (int i = 0; i < TWEENS; ++i) {
    sph::Transform* t = sph::CreateObject("ball")->transform();
    t->SetPosition({static_cast<float>(i), 0, 0});
    sph::Tweens::DOMoveY(t, 0.5f, DURATION)->SetEase(sph::Ease::InOutQuad)->SetLoops(-1, sph::LoopType::Yoyo);
  }
  sph::TweenSystem& system = sph::TweenSystem::Of(engine);
  system.Update(FRAME);
  for (auto _ : state) system.Update(FRAME);
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_TweenSystemTransforms);

void BM_BareLoopTransforms(benchmark::State& state) {
  sph::Engine engine;
  std::vector<sph::Transform*> targets;
  std::vector<float> from;
  for (int i = 0; i < TWEENS; ++i) {
    sph::Transform* t = sph::CreateObject("ball")->transform();
    t->SetPosition({static_cast<float>(i), 0, 0});
    targets.push_back(t);
    from.push_back(0.0f);
  }
  double time = 0.0;
  for (auto _ : state) {
    time += FRAME;
    const float f = YoyoFraction(time);
    for (int i = 0; i < TWEENS; ++i) {
      glm::vec3 p = targets[i]->Position();
      p.y = from[i] + (0.5f - from[i]) * f;
      targets[i]->SetPosition(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_BareLoopTransforms);

void BM_TweenSystemFloats(benchmark::State& state) {
  sph::Engine engine;
  std::vector<float> values(TWEENS, 0.0f);
  for (int i = 0; i < TWEENS; ++i) {
    float* v = &values[i];
    sph::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DURATION)
        ->SetEase(sph::Ease::InOutQuad)
        ->SetLoops(-1, sph::LoopType::Yoyo);
  }
  sph::TweenSystem& system = sph::TweenSystem::Of(engine);
  system.Update(FRAME);
  for (auto _ : state) {
    system.Update(FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_TweenSystemFloats);

void BM_BareLoopFloats(benchmark::State& state) {
  std::vector<float> values(TWEENS, 0.0f);
  std::vector<float> from(TWEENS, 0.0f);
  double time = 0.0;
  for (auto _ : state) {
    time += FRAME;
    const float f = YoyoFraction(time);
    for (int i = 0; i < TWEENS; ++i) values[i] = from[i] + (1.0f - from[i]) * f;
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_BareLoopFloats);

}  // namespace
