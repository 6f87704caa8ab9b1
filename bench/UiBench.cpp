// Cost of routing the pointer through an interface of 2,000 nodes: 40 panels
// of 16 buttons, each button with a label and an icon (1,961 nodes), over 39
// background images. Side by side in one run:
//   - a tap routed by the event system (press frame + release frame, each
//     with its layout pass): the per-tap cost the game pays;
//   - the layout pass alone, and one raycast that hits the top-most button or
//     misses everything (the whole tree walked);
//   - the bare work: containment tests of 2,000 flat rectangles in an array,
//     the least any hit test over this many nodes can cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kBackgrounds = 39;
constexpr int kPanels = 40;
constexpr int kButtonsPerPanel = 16;

struct Screen2000 {
  sph::Engine engine;
  sph::EventSystem* events = nullptr;
  int clicks = 0;
  glm::vec2 topButton{0.0f};  // centre of the last-drawn button
  int nodes = 0;

  Screen2000() {
    sph::GameObject* root = sph::CreateUiObject("Canvas");
    root->AddComponent<sph::Canvas>();
    nodes = 1;
    for (int i = 0; i < kBackgrounds; ++i) {
      sph::GameObject* bg = sph::CreateUiObject("bg" + std::to_string(i), root->transform());
      bg->AddComponent<sph::Image>()->raycastTarget = false;
      ++nodes;
    }
    for (int p = 0; p < kPanels; ++p) {
      sph::GameObject* panel = sph::CreateUiObject("panel" + std::to_string(p), root->transform());
      sph::RectTransform* prt = panel->GetComponent<sph::RectTransform>();
      prt->SetAnchors({0, 0}, {0, 0});
      prt->SetPivot({0, 0});
      prt->SetSizeDelta({180, 320});
      prt->SetAnchoredPosition({static_cast<float>(p % 4) * 180.0f, static_cast<float>(p / 4 % 4) * 320.0f});
      ++nodes;
      for (int b = 0; b < kButtonsPerPanel; ++b) {
        sph::GameObject* btn = sph::CreateUiObject("btn" + std::to_string(b), panel->transform());
        sph::RectTransform* rt = btn->GetComponent<sph::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({80, 36});
        rt->SetAnchoredPosition({45.0f + static_cast<float>(b % 2) * 90.0f, 20.0f + static_cast<float>(b / 2) * 40.0f});
        btn->AddComponent<sph::Image>();
        btn->AddComponent<sph::Button>()->onClick.AddListener([this] { ++clicks; });
        sph::GameObject* label = sph::CreateUiObject("label", btn->transform());
        label->AddComponent<sph::Text>()->text = "Next";
        sph::GameObject* icon = sph::CreateUiObject("icon", btn->transform());
        icon->AddComponent<sph::Image>()->raycastTarget = false;
        nodes += 3;
      }
    }
    engine.Frame(1.0 / 60);
    events = &sph::EventSystem::For(engine);
    // The last panel lies on top of the panels it overlaps; its last button is drawn last.
    sph::GameObject* last = engine.Find("Canvas/panel39/btn15");
    topButton = sph::RectTransformOf(last)->ScreenRect().center();
  }
};

void BM_TapRouted(benchmark::State& state) {
  Screen2000 s;
  sph::InputState& in = s.engine.InputFrame();
  in.pointerPosition = s.topButton;
  for (auto _ : state) {
    in.pointerDown = in.pointerHeld = true;
    in.pointerUp = false;
    s.events->Update(0.0f);
    in.pointerDown = in.pointerHeld = false;
    in.pointerUp = true;
    s.events->Update(0.0f);
  }
  if (s.clicks != static_cast<int>(state.iterations())) state.SkipWithError("taps did not click");
  state.counters["nodes"] = s.nodes;
}
BENCHMARK(BM_TapRouted);

void BM_LayoutPass(benchmark::State& state) {
  Screen2000 s;
  for (auto _ : state) s.events->UpdateLayout();
}
BENCHMARK(BM_LayoutPass);

void BM_RaycastTopButton(benchmark::State& state) {
  Screen2000 s;
  for (auto _ : state) benchmark::DoNotOptimize(s.events->RaycastTop(s.topButton));
}
BENCHMARK(BM_RaycastTopButton);

void BM_RaycastMissWalksEverything(benchmark::State& state) {
  Screen2000 s;
  const glm::vec2 nowhere{-50.0f, -50.0f};
  for (auto _ : state) benchmark::DoNotOptimize(s.events->RaycastTop(nowhere));
}
BENCHMARK(BM_RaycastMissWalksEverything);

// The floor: 2,000 screen rectangles in a flat array, every one tested.
void BM_Bare2000RectContains(benchmark::State& state) {
  std::vector<sph::Rect> rects;
  for (int i = 0; i < 2000; ++i)
    rects.push_back({static_cast<float>(i % 720), static_cast<float>(i % 1280), 80.0f, 36.0f});
  const glm::vec2 nowhere{-50.0f, -50.0f};
  for (auto _ : state) {
    int hit = -1;
    for (int i = static_cast<int>(rects.size()); i-- > 0;)
      if (rects[static_cast<size_t>(i)].Contains(nowhere)) {
        hit = i;
        break;
      }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Bare2000RectContains);

}  // namespace
