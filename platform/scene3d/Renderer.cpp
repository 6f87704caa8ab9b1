/*
 * Caches a renderer's world box and answers whether it is in view, from the recorded state when a
 * component watches visibility, else by asking the VisibilitySystem.
 */
#include "platform/scene3d/Renderer.h"

#include "platform/Engine.h"
#include "platform/scene3d/VisibilitySystem.h"

namespace sph {

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials[0];
}

Bounds Renderer::bounds() const {
  const Transform* t = transform();
  Bounds local = localBounds();
  bool same = worldFrom_ && worldFrom_->center == local.center && worldFrom_->extents == local.extents;
  // The stamp catches a moved object and the compared box a changed shape or override, so no
  // setter has to clear the cache.
  if (!same || worldStamp_ != t->ChangeStamp()) {
    worldBounds_ = local.Transformed(t->LocalToWorldMatrix());
    worldStamp_ = t->ChangeStamp();
    worldFrom_ = local;
  }
  return worldBounds_;
}

bool Renderer::isVisible() const {
  if (gameObject()->WatchesVisibility()) return visibility_ == Visibility::VISIBLE;
  const Engine* e = gameObject()->engine();
  const VisibilitySystem* v = e ? e->GetSystem<VisibilitySystem>() : nullptr;
  return v && v->Sees(*this);
}

void Renderer::Awake() { VisibilitySystem::Of(*gameObject()->engine()).Register(this); }

}  // namespace sph
