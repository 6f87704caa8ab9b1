// What drawing costs: frames of a runner-sized scene (a road of cubes, a few
// hundred value balls with labels, particles, a themed head bar) at
// 720 × 1280, reporting the median frame time, frames per second, draw
// calls and peak resident memory; and the start-up time from nothing to the
// first presented frame (window, GL context, shaders, fonts, sound), each
// stage's median as a counter of its own.
//
// Side by side in one run: no drawing, the clear alone (the floor every
// frame pays: clear, read back nothing, present), and the whole frame, the
// 3D scene alone and the interface alone, each drawn the old way (one draw
// per renderer and interface item, every sphere at full detail) and
// batched. Mesa's software renderer uses LP_NUM_THREADS rendering threads
// (reported as lp_threads); run it as
//     LP_NUM_THREADS=4 build/bench/FrontendBench
//     LP_NUM_THREADS=2 build/bench/FrontendBench
//
// Needs a display: without DISPLAY the program runs itself again under
// xvfb-run (Mesa's software renderer) when that is installed, and otherwise
// skips each benchmark with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include "frontend/DesktopView.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/StageTimes.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTester.h"
#include "platform/ui/SceneImage.h"
#include "platform/ui/Text.h"
#include "platform/Layers.h"

namespace {

using Clock = std::chrono::steady_clock;

// Before anything else: with no display, run again under a virtual one.
const bool kReexec = [] {
  if (std::getenv("DISPLAY") || std::getenv("SPH_BENCH_UNDER_XVFB")) return false;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return false;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string a; std::getline(cmdline, a, '\0');) args.push_back(a);
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return false;
  std::vector<std::string> full = {"xvfb-run", "-a", "-s", "-screen 0 720x1280x24", self};
  full.insert(full.end(), args.begin() + (args.empty() ? 0 : 1), args.end());
  std::vector<char*> argv;
  for (std::string& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SPH_BENCH_UNDER_XVFB", "1", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  execvp("xvfb-run", argv.data());
  return false;  // exec failed: carry on and skip
}();

constexpr int BALLS = 300;
constexpr int ROAD_CUBES = 60;

void Shape(const char* name, sph::MeshKind kind, glm::vec3 p, glm::vec3 s, glm::vec4 colour, int label = 0,
           const char* texture = "") {
  sph::GameObject* go = sph::CreateObject(name);
  go->transform()->SetPosition(p);
  go->transform()->SetLocalScale(s);
  auto* r = go->AddComponent<sph::MeshRenderer>(kind);
  r->material().color = colour;
  r->material().mainTexture = texture;
  if (label) r->material().numberLabel = label;
}

void BuildScene(sph::Engine& engine) {
  engine.RegisterScene("Bench", [](sph::Engine&) {
    sph::GameObject* cam = sph::CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 6, -8});
    cam->transform()->LookAt({0, 0, 12});
    cam->AddComponent<sph::Camera>();
    sph::GameObject* sun = sph::CreateObject("Sun");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<sph::Light>();
    for (int i = 0; i < ROAD_CUBES; ++i)
      Shape("Road", sph::MeshKind::BOX, {0, -0.25f, 4.0f * i}, {6, 0.5f, 4}, glm::vec4(0.8f, 0.8f, 0.8f, 1), 0,
            "road_stripes");
    for (int i = 0; i < BALLS; ++i)
      Shape("Ball", sph::MeshKind::SPHERE, {-2.5f + static_cast<float>(i % 6), 0.4f, 2.0f + 0.8f * (i / 6)},
            glm::vec3(0.8f), glm::vec4(1), 2 << (i % 11));
    for (int k = 0; k < 4; ++k) {
      sph::GameObject* fx = sph::CreateObject("Fx");
      fx->transform()->SetPosition({k - 1.5f, 1, 6.0f + 4 * k});
      auto* ps = fx->AddComponent<sph::ParticleSystem>();
      ps->main.startLifetime = 1.0f;
      ps->main.startSize = 0.2f;
      ps->emission.rateOverTime = 50.0f;
      ps->Play();
    }
    sph::GameObject* canvas = sph::CreateUiObject("Canvas");
    canvas->AddComponent<sph::Canvas>();
    sph::GameObject* bar = sph::CreateUiObject("Bar", canvas->transform());
    sph::RectTransform* rt = sph::EnsureRectTransform(bar);
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetSizeDelta({-40, 90});
    rt->SetAnchoredPosition({0, -60});
    bar->AddComponent<sph::Image>()->sprite = "panel_dark";
    // Two themed icons on the bar, as the home page has them.
    const char* const icons[] = {"coin", "setting"};
    for (int k = 0; k < 2; ++k) {
      sph::GameObject* icon = sph::CreateUiObject(icons[k], bar->transform());
      sph::RectTransform* it = sph::EnsureRectTransform(icon);
      it->SetAnchors({k * 1.0f, 0.5f}, {k * 1.0f, 0.5f});
      it->SetSizeDelta({70, 70});
      it->SetAnchoredPosition({k ? -50.0f : 50.0f, 0});
      icon->AddComponent<sph::Image>()->sprite = icons[k];
    }
    sph::GameObject* gold = sph::CreateUiObject("Gold", bar->transform());
    sph::RectTransform* gt = sph::EnsureRectTransform(gold);
    gt->SetAnchors({0, 0}, {1, 1});
    gt->SetSizeDelta({0, 0});
    auto* t = gold->AddComponent<sph::Text>();
    t->text = "12345";
    t->fontSize = 44;
    t->alignment = sph::TextAnchor::MIDDLE_CENTER;
  });
  engine.LoadSceneNow("Bench");
}

struct Frontend {
  std::unique_ptr<sph::DesktopView> view;
  std::unique_ptr<sph::SdlAudioOutput> audio;
  std::string error;

  bool Open(int divisor = 1, sph::StageTimes* times = nullptr) {
    sph::WindowOptions wo;
    wo.vsync = false;
    wo.width /= divisor;
    wo.height /= divisor;
    view = sph::DesktopView::Open(wo, &error, times);
    if (!view) return false;
    audio = std::make_unique<sph::SdlAudioOutput>();
    if (times) times->Mark("sound");
    return true;
  }
  // The drawing path: batched (instanced meshes, sphere detail by size, one
  // interface draw list) or one draw per renderer and item, full spheres.
  void SetBatched(bool on) {
    view->scene().SetBatched(on);
    view->ui().SetBatched(on);
  }
  // What a frame draws: everything, the 3D scene only, the interface only
  // (particles included; the ball labels are drawn with the scene), or
  // nothing but the clear (the fill-rate floor).
  enum Part { ALL = 1, SCENE = 2, INTERFACE = 3, CLEAR = 4 };
  void Draw(sph::Engine& engine, int part = ALL) {
    view->Sync(nullptr);
    const int parts = part == ALL ? sph::DesktopView::EVERYTHING : part == SCENE ? sph::DesktopView::SCENE
                      : part == INTERFACE ? sph::DesktopView::INTERFACE : 0;
    view->Draw(engine, parts);
    view->Present();
  }
  ~Frontend() {
    audio.reset();
    view.reset();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The process's peak resident memory so far (VmHWM), in MiB; 0 where /proc is absent.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0.0;
}

// Warms the frame up (shaders, text lines, particles under way), then times
// one engine frame and the drawing of `part` (0: no drawing) per iteration, ms.
std::vector<double> TimeFrames(benchmark::State& state, sph::Engine& engine, Frontend& fe, int part) {
  for (int i = 0; i < 10; ++i) {
    engine.Frame(1.0 / 60.0);
    fe.Draw(engine);
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Frame(1.0 / 60.0);
    if (part != 0) fe.Draw(engine, part);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return ms;
}

void BM_FrameTime(benchmark::State& state) {
  const int part = static_cast<int>(state.range(0));
  const bool draw = part != 0;
  const bool batched = state.range(1) != 0;
  const int divisor = state.range(2) > 1 ? static_cast<int>(state.range(2)) : 1;
  sph::Engine engine;
  Frontend fe;
  if (!fe.Open(divisor)) {
    state.SkipWithError(("no display or GL context: " + fe.error).c_str());
    return;
  }
  fe.SetBatched(batched);
  sph::Screen::SetSize(720 / divisor, 1280 / divisor);
  BuildScene(engine);
  const std::vector<double> ms = TimeFrames(state, engine, fe, draw ? part : 0);
  const double median = Median(ms);
  state.counters["median_ms"] = median;
  state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["renderers"] = BALLS + ROAD_CUBES;
  state.counters["peak_rss_mib"] = PeakResidentMiB();
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["lp_threads"] = threads ? std::atof(threads) : 0.0;  // 0: Mesa's default (one per core)
  state.counters["atlas_resets"] = static_cast<double>(fe.view->ui().atlas().resets());
  state.counters["atlas_lines"] = static_cast<double>(fe.view->ui().atlas().lines());
  state.counters["draw_calls"] = fe.view->scene().drawCalls() + fe.view->ui().drawCalls();
  static const char* const LABELS[] = {"no drawing", "drawing", "scene only", "interface only", "clear only"};
  state.SetLabel(std::string(LABELS[part]) + (batched ? ", batched" : ", one draw per item (old path)") +
                 (divisor > 1 ? ", window 1/" + std::to_string(divisor * divisor) + " of the pixels" : ""));
}
// Side by side in one run: each part drawn batched (1) and the old way (0);
// two in a window of a quarter of the pixels, to tell what grows with the
// pixels (fill) from what does not (geometry, the walks). The old way runs
// last: peak_rss_mib is the process's peak so far, and one draw per item
// makes the software renderer keep far more per frame.
BENCHMARK(BM_FrameTime)
    ->Args({0, 1, 1})
    ->Args({4, 1, 1})
    ->Args({1, 1, 1})
    ->Args({2, 1, 1})
    ->Args({3, 1, 1})
    ->Args({4, 1, 2})
    ->Args({1, 1, 2})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({3, 0, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// A live picture in the interface, as the fail dialogs and the guide show
// them: a 360 × 360 node filming a small stage (a road slab, three labelled
// balls) with its own camera, side by side with the same frame with the
// picture hidden (0) and shown (1).
void BM_LivePicture(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  sph::Engine engine;
  Frontend fe;
  if (!fe.Open()) {
    state.SkipWithError(("no display or GL context: " + fe.error).c_str());
    return;
  }
  sph::Screen::SetSize(720, 1280);
  BuildScene(engine);
  const glm::vec3 stage(5000.0f, 0.0f, 0.0f);
  Shape("StageRoad", sph::MeshKind::BOX, stage + glm::vec3(0, -0.25f, 8), {16, 0.5f, 40}, glm::vec4(0.8f), 0,
        "road_asphalt");
  for (int k = 0; k < 3; ++k)
    Shape("StageBall", sph::MeshKind::SPHERE, stage + glm::vec3(k - 1.0f, 0.8f, 3.0f + 4.0f * k), glm::vec3(1.6f),
          glm::vec4(1), 2 << k);
  for (sph::MeshRenderer* r : engine.FindObjectsOfType<sph::MeshRenderer>())
    if (r->gameObject()->name().rfind("Stage", 0) == 0) r->gameObject()->SetLayer(sph::Layers::PICTURE);
  sph::GameObject* eye = sph::CreateObject("PictureCamera");
  eye->transform()->SetPosition(stage + glm::vec3(0, 6, -6));
  eye->transform()->LookAt(stage + glm::vec3(0, 0, 8));
  auto* camera = eye->AddComponent<sph::Camera>();
  camera->forPicture = true;
  camera->cullingMask = 1u << sph::Layers::PICTURE;
  sph::GameObject* node = sph::CreateUiObject("Picture", sph::UiTester::FindControl("Canvas")->transform());
  sph::EnsureRectTransform(node)->SetSizeDelta({360, 360});
  node->AddComponent<sph::SceneImage>()->camera = camera;
  node->SetActive(shown);
  state.counters["median_ms"] = Median(TimeFrames(state, engine, fe, Frontend::ALL));
  state.SetLabel(shown ? "picture shown" : "picture hidden");
}
BENCHMARK(BM_LivePicture)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
  std::vector<double> ms;
  std::map<std::string, std::vector<double>> stages;  // each stage's time in every iteration
  for (auto _ : state) {
    sph::StageTimes times;
    sph::Engine engine;
    Frontend fe;
    if (!fe.Open(1, &times)) {
      state.SkipWithError(("no display or GL context: " + fe.error).c_str());
      return;
    }
    BuildScene(engine);
    times.Mark("scene");
    engine.Frame(1.0 / 60.0);
    times.Mark("frame step");
    fe.view->Sync(nullptr);
    fe.view->Draw(engine);
    times.Mark("draw");
    fe.view->Present();
    times.Mark("present");
    ms.push_back(times.TotalMs());
    for (const auto& [name, stageMs] : times.stages()) stages[name].push_back(stageMs);
  }
  state.counters["median_ms"] = Median(ms);
  for (const auto& [name, each] : stages) {
    std::string counter = name + "_ms";
    std::replace(counter.begin(), counter.end(), ' ', '_');
    state.counters[counter] = Median(each);
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
