#include "platform/scene3d/VisibilitySystem.h"

#include <algorithm>

#include "platform/scene3d/Camera.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/Frustum.h"
#include "platform/scene3d/Renderer.h"

namespace sph {
namespace {

void Notify(GameObject& object, bool visible) {
  // A hook may add or destroy components: call the ones there now, if still alive.
  std::vector<Ref<Component>> targets;
  targets.reserve(object.Components().size());
  for (const auto& c : object.Components()) targets.emplace_back(c.get());
  for (const auto& r : targets) {
    Component* c = r.Get();
    if (!c) continue;
    if (visible) {
      c->OnBecameVisible();
    } else {
      c->OnBecameInvisible();
    }
  }
}

}  // namespace

VisibilitySystem& VisibilitySystem::Of(Engine& engine) {
  if (auto* v = engine.GetSystem<VisibilitySystem>()) return *v;
  CameraBrain::Of(engine);
  return *engine.AddSystem<VisibilitySystem>(engine);
}

void VisibilitySystem::Register(Renderer* renderer) {
  if (renderer) renderers_.push_back(renderer);
}

void VisibilitySystem::Test() {
  struct View {
    Ref<Camera> camera;  // a hook may destroy a camera mid-test
    Frustum frustum;
  };
  std::vector<View> views;
  for (Camera* c : CameraBrain::Of(engine_).Cameras())
    if (c->isActiveAndEnabled()) views.push_back({c, c->GetFrustum()});

  bool pruneNeeded = false;
  // By index: a hook may make new renderers, which join at the end.
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i].Get();
    if (!r) {
      pruneNeeded = true;
      continue;
    }
    bool seen = false;
    if (r->isActiveAndEnabled()) {
      const Bounds b = r->bounds();
      const int layer = r->gameObject()->layer();
      for (const View& v : views) {
        const Camera* c = v.camera.Get();
        if (c && c->SeesLayer(layer) && v.frustum.Intersects(b)) {
          seen = true;
          break;
        }
      }
    }
    const Renderer::Visibility before = r->visibility_;
    const Renderer::Visibility now = seen ? Renderer::Visibility::VISIBLE : Renderer::Visibility::INVISIBLE;
    if (before == now) continue;
    r->visibility_ = now;
    if (now == Renderer::Visibility::VISIBLE) {
      Notify(*r->gameObject(), true);
    } else if (before == Renderer::Visibility::VISIBLE) {
      Notify(*r->gameObject(), false);
    }
  }
  if (pruneNeeded)
    renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(), [](const auto& r) { return !r; }),
                     renderers_.end());
}

}  // namespace sph
