/*
 * Times particle simulation and animator playback, each beside a baseline: a bare loop over a
 * vector of particles, and frames of objects without animators. Scenes are built outside the timed
 * loops, and the item counts give rates per particle and per animator.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>
#include "platform/Engine.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Animator.h"
using namespace sph;

static void BM_ParticleSystemSimulate(benchmark::State& st) {
  Engine engine;
  auto* ps = CreateObject("fx")->AddComponent<ParticleSystem>();
  ps->main.maxParticles = 100000;
  // Particles must outlive the run to keep the count fixed: 1e9 s is 6e10 steps of 1/60 s.
  ps->main.startLifetime = 1e9f;
  ps->main.gravityModifier = 1.0f;
  ps->main.simulationSpace = ParticleSimulationSpace::WORLD;
  ps->main.loop = false;
  ps->main.duration = 1e6f;
  // The single Emit below supplies the whole population, at most 10000 against the cap of 100000.
  ps->emission.rateOverTime = 0;
  ps->Play();
  ps->Emit(static_cast<int>(st.range(0)));
  for (auto _ : st) { ps->Simulate(1.0f / 60); benchmark::DoNotOptimize(ps->Particles().data()); }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
static void BM_BareParticleLoop(benchmark::State& st) {
  std::vector<Particle> v(st.range(0));
  for (auto& p : v) { p.lifetime = 1e9f; p.velocity = {1, 2, 3}; }
  const glm::vec3 g(0, -9.81f, 0);
  for (auto _ : st) {
    const float dt = 1.0f / 60;
    for (auto& p : v) { p.age += dt; p.velocity += g * dt; p.position += p.velocity * dt; }
    // Removes nothing with these lifetimes, but the scan over the ages belongs to the measured
    // cost.
    std::erase_if(v, [](const Particle& p) { return p.age >= p.lifetime; });
    benchmark::DoNotOptimize(v.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
static void BM_AnimatorFrame(benchmark::State& st) {
  Engine engine;
  auto clip = std::make_shared<AnimationClip>("spin", 1.0f, true);
  clip->AddKey(AnimatedProperty::LOCAL_EULER_ANGLES, 0, {0,0,0}).AddKey(AnimatedProperty::LOCAL_EULER_ANGLES, 1, {0,360,0});
  auto c = std::make_shared<AnimatorController>(); c->AddState("Spin", clip);
  // The objects share one controller, and through it one clip.
  for (int i = 0; i < st.range(0); ++i) CreateObject("b")->AddComponent<Animator>()->SetController(c);
  // An untimed frame first, so that start-up work stays out of the figure.
  engine.RunFrames(1);
  for (auto _ : st) engine.Frame(1.0 / 60);
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
static void BM_EmptyFrame(benchmark::State& st) {
  Engine engine;
  for (int i = 0; i < st.range(0); ++i) CreateObject("b")->transform();
  engine.RunFrames(1);
  for (auto _ : st) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_ParticleSystemSimulate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BareParticleLoop)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AnimatorFrame)->Arg(100);
BENCHMARK(BM_EmptyFrame)->Arg(100);
