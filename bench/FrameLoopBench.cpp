// Cost of one frame of the runtime: an empty scene, and 1,000 objects with
// one component each (a trivial Update), side by side with a bare loop making
// the same virtual calls, so the figure is the runtime's own overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace {

class Spinner : public sph::Component {
 public:
  float angle = 0.0f;
  void Update() override { angle += sph::Time::deltaTime(); }
};

void BM_FrameEmptyScene(benchmark::State& state) {
  sph::Engine engine;
  for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameEmptyScene);

void BM_Frame1000Objects(benchmark::State& state) {
  sph::Engine engine;
  for (int i = 0; i < 1000; ++i) sph::CreateObject("o")->AddComponent<Spinner>();
  engine.Frame(1.0 / 60);  // runs the Start calls
  for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_Frame1000Objects);

// The same 1,000 virtual Update calls without the runtime around them.
void BM_Bare1000VirtualUpdates(benchmark::State& state) {
  sph::Engine engine;  // Time::deltaTime() needs a clock
  std::vector<std::unique_ptr<Spinner>> objs;
  for (int i = 0; i < 1000; ++i) objs.push_back(std::make_unique<Spinner>());
  std::vector<sph::Component*> list;
  for (auto& o : objs) list.push_back(o.get());
  for (auto _ : state) {
    for (sph::Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Bare1000VirtualUpdates);

}  // namespace
