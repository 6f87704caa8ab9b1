#include "platform/scene3d/VisibilitySystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  if (!renderer) return;
  renderers_.push_back(renderer);
  // One made by a hook during a test is tested in that same pass.
  if (testing_ && renderer->gameObject()->WatchesVisibility()) watched_.push_back(renderer);
  refile_ = true;
}

void VisibilitySystem::Refile() {
  std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
  watched_.clear();
  for (const Ref<Renderer>& ref : renderers_) {
    Renderer* r = ref.Get();
    if (r->gameObject()->WatchesVisibility()) {
      watched_.push_back(ref);
    } else {
      // Nobody to tell; a watcher added later starts from "unknown".
      r->visibility_ = Renderer::Visibility::UNKNOWN;
    }
  }
  watchersEpoch_ = GameObject::VisibilityWatchersEpoch();
  refile_ = false;
}

bool VisibilitySystem::Sees(const Renderer& r) const {
  if (!r.isActiveAndEnabled()) return false;
  const Bounds b = r.bounds();
  const int layer = r.gameObject()->layer();
  for (const View& v : views_) {
    const Camera* c = v.camera.Get();
    if (c && c->SeesLayer(layer) && v.frustum.Intersects(b)) return true;
  }
  return false;
}

bool VisibilitySystem::BlockUnseen(size_t first, size_t count) const {
  // The box around the whole block, from its members' world bounds.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool any = false;
  uint32_t layers = 0;  // one bit per member's layer
  for (size_t k = first; k < first + count; ++k) {
    const Renderer* r = watched_[k].Get();
    if (!r) continue;
    if (r->visibility_ == Renderer::Visibility::VISIBLE) return false;  // may have to be told it left
    const int layer = r->gameObject()->layer();
    if (layer < 0 || layer >= 32) continue;  // no camera sees it (Camera::SeesLayer)
    layers |= 1u << layer;
    const Bounds b = r->bounds();
    lo = glm::min(lo, b.center - b.extents);
    hi = glm::max(hi, b.center + b.extents);
    any = true;
  }
  if (!any) return true;
  // Outside one plane of `f` as a whole: the block's farthest reach into the
  // plane's inner side is below zero. Every member's own reach is at most
  // that; the margin covers the rounding of the two sums, so a member passed
  // over here would fail the same plane in Sees.
  auto outside = [&](const Frustum& f) {
    for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
      const glm::vec4& p = f.Plane(i);
      float reach = p.w, scale = std::abs(p.w);
      for (int a = 0; a < 3; ++a) {
        const float pick = p[a] > 0.0f ? hi[a] : lo[a];
        reach += p[a] * pick;
        scale += std::abs(p[a] * pick);
      }
      if (reach < -(BLOCK_MARGIN + 1e-5f * scale)) return true;
    }
    return false;
  };
  for (const View& v : views_) {
    const Camera* c = v.camera.Get();
    // A camera that draws none of the block's layers sees none of it (the
    // picture stages' cameras, say).
    if (c && (c->cullingMask & layers) != 0 && !outside(v.frustum)) return false;  // it may see part of it
  }
  return true;
}

void VisibilitySystem::Test() {
  views_.clear();
  for (Camera* c : CameraBrain::Of(engine_).Cameras())
    if (c->isActiveAndEnabled()) views_.push_back({c, c->GetFrustum()});

  if (refile_ || watchersEpoch_ != GameObject::VisibilityWatchersEpoch()) Refile();
  testing_ = true;
  // By index: a hook may make new renderers, which join at the end. A whole
  // block that no camera can see and none of which is seen now cannot change
  // its answers: it is passed over (most of a course is far from the camera).
  const size_t blocked = watched_.size() / BLOCK * BLOCK;
  for (size_t i = 0; i < watched_.size(); ++i) {
    if (i % BLOCK == 0 && i < blocked && BlockUnseen(i, BLOCK)) {
      i += BLOCK - 1;
      continue;
    }
    Renderer* r = watched_[i].Get();
    if (!r) continue;  // destroyed: the next refile drops it
    const bool seen = Sees(*r);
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
  testing_ = false;
}

}  // namespace sph
