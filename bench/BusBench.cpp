// Cost of one bus emission reaching 10 listeners, against a bare
// std::vector<std::function> loop making the same 10 calls, so the bus's
// overhead (name lookup, list snapshot, owner checks) reads off as a ratio.
// The bus holds every EVENT and AD name, as in the follow scene.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/Constants.h"
#include "core/EventManager.h"
#include "platform/Engine.h"

namespace {

constexpr int kListeners = 10;

class Owner : public sph::Component {};

struct BusScene {
  sph::Engine engine;
  Owner* owner = nullptr;
  int64_t hits = 0;

  BusScene() {
    sph::CreateObject("EventSystem")->AddComponent<EventManager>();
    owner = sph::CreateObject("controller")->AddComponent<Owner>();
    auto count = [this](const EventMessagePtr&) { ++hits; };
    for (int32_t i = 0; i <= static_cast<int32_t>(Constants::EVENT::CLICKED_REWARD_AD_IN_SHOP); ++i)
      EventManager::On(static_cast<Constants::EVENT>(i), EventListener(owner, "other", count));
    for (int32_t i = 0; i <= static_cast<int32_t>(Constants::AD::CALLBACK_X3GOLD_LOADING_TIMEOUT_OLD); ++i)
      EventManager::On(static_cast<Constants::AD>(i), EventListener(owner, "other", count));
    for (int i = 0; i < kListeners; ++i)
      EventManager::On("Bench", EventListener(owner, "listener" + std::to_string(i), count));
  }
};

void BM_BusEmit(benchmark::State& state) {
  BusScene scene;
  const EventMessagePtr message = state.range(0) ? MakeEventMessage() : nullptr;
  if (message) message->SetInt("coins", 10);
  for (auto _ : state) {
    EventManager::Emit("Bench", message);
    benchmark::DoNotOptimize(scene.hits);
  }
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_BusEmit)->Arg(0)->Arg(1)->ArgName("message");

void BM_BareFunctionLoop(benchmark::State& state) {
  int64_t hits = 0;
  std::vector<std::function<void(const EventMessagePtr&)>> listeners(
      kListeners, [&hits](const EventMessagePtr&) { ++hits; });
  const EventMessagePtr message = state.range(0) ? MakeEventMessage() : nullptr;
  for (auto _ : state) {
    for (const auto& f : listeners) f(message);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_BareFunctionLoop)->Arg(0)->Arg(1)->ArgName("message");

}  // namespace
