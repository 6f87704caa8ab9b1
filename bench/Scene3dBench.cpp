// Cost of the path and visibility services, each beside the bare work it
// wraps, so the ratio is our own overhead:
//   - a position at a distance (arc-length lookup, then the curve) against
//     evaluating the same cubic Bezier at a curve parameter;
//   - one visibility pass over N renderers (handles, cached world bounds,
//     layer check, state) against a bare loop of frustum-box tests on
//     precomputed boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/VisibilitySystem.h"

namespace {

std::vector<glm::vec3> Course(int n) {
  // A winding road: 20 units between points, swinging from side to side.
  std::vector<glm::vec3> pts;
  for (int i = 0; i < n; ++i) pts.push_back({8.0f * std::sin(0.7f * static_cast<float>(i)), 0.0f, 20.0f * i});
  return pts;
}

void BM_SplinePositionAtDistance(benchmark::State& state) {
  sph::Spline s(Course(64));
  const float L = s.Length();
  float d = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.PositionAtDistance(d));
    d += 0.37f;
    if (d > L) d -= L;
  }
}
BENCHMARK(BM_SplinePositionAtDistance);

// The same number of curve evaluations with no arc-length lookup.
void BM_BareBezierAtParameter(benchmark::State& state) {
  const glm::vec3 b0(0, 0, 0), b1(2, 0, 6), b2(-2, 0, 14), b3(0, 0, 20);
  float t = 0.0f;
  for (auto _ : state) {
    float u = 1.0f - t;
    glm::vec3 p = (u * u * u) * b0 + (3.0f * u * u * t) * b1 + (3.0f * u * t * t) * b2 + (t * t * t) * b3;
    benchmark::DoNotOptimize(p);
    t += 0.0137f;
    if (t > 1.0f) t -= 1.0f;
  }
}
BENCHMARK(BM_BareBezierAtParameter);

void BM_SplineBuild64Points(benchmark::State& state) {
  const auto pts = Course(64);
  for (auto _ : state) {
    sph::Spline s(pts);
    benchmark::DoNotOptimize(s.Length());
  }
}
BENCHMARK(BM_SplineBuild64Points);

// Renderers on a 2-unit grid along the road, part of them in view. They stand
// still, so the figure is the pass itself (moving objects add the transform's
// own cost of recomputing their matrices).
void BM_VisibilityPass(benchmark::State& state) {
  sph::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    sph::GameObject* o = sph::CreateObject("ball");
    o->transform()->SetPosition({static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f, static_cast<float>(i / 20) * 2.0f - 40.0f});
    o->AddComponent<sph::MeshRenderer>(sph::MeshKind::SPHERE);
  }
  sph::GameObject* cam = sph::CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<sph::Camera>();
  cam->transform()->SetPosition({0, 10, -10});
  cam->transform()->SetEulerAngles({30, 0, 0});
  auto& vis = sph::VisibilitySystem::Of(engine);
  for (auto _ : state) vis.Test();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VisibilityPass)->Arg(500)->Arg(2000);

// The same layout and camera: bare frustum tests on boxes made beforehand.
void BM_BareFrustumTests(benchmark::State& state) {
  sph::Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<sph::Bounds> boxes;
  for (int i = 0; i < n; ++i)
    boxes.push_back({{static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f, static_cast<float>(i / 20) * 2.0f - 40.0f},
                     {0.5f, 0.5f, 0.5f}});
  sph::GameObject* cam = sph::CreateObject("Main Camera");
  auto* c = cam->AddComponent<sph::Camera>();
  cam->transform()->SetPosition({0, 10, -10});
  cam->transform()->SetEulerAngles({30, 0, 0});
  const sph::Frustum f = c->GetFrustum();
  for (auto _ : state) {
    int seen = 0;
    for (const sph::Bounds& b : boxes) seen += f.Intersects(b) ? 1 : 0;
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareFrustumTests)->Arg(500)->Arg(2000);

}  // namespace
