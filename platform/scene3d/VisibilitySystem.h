#pragma once
// Tells objects when a camera starts and stops seeing them, the way the game
// knows whether a roadside ball is on screen.
//
// Once a frame, in LateUpdate after the CameraBrain placed the camera, every
// renderer that has awoken is tested: it is seen when it is enabled, its
// object is active, and its world bounds touch the frustum of at least one
// active, enabled camera whose culling mask holds the object's layer. When
// the answer changes, every component of the renderer's object (enabled or
// not) gets OnBecameVisible() or OnBecameInvisible():
//   - a renderer starts out unknown; its first answer notifies only when it
//     is seen (a renderer that was never seen is never told it is unseen);
//   - after that each change notifies, including a renderer switched off or
//     an object deactivated while seen: it is told OnBecameInvisible then,
//     so a flag kept from OnBecameVisible never outlives the showing.
//
// One system per engine, made on first use (Of); making it also makes the
// CameraBrain first, so the camera has moved before the test runs.
#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace sph {

class Renderer;

class VisibilitySystem final : public EngineSystem {
 public:
  static VisibilitySystem& Of(Engine& engine);
  explicit VisibilitySystem(Engine& engine) : engine_(engine) {}

  void Register(Renderer* renderer);
  size_t RendererCount() const { return renderers_.size(); }

  // Runs the test now (LateUpdate does this every frame).
  void Test();
  void LateUpdate() override { Test(); }

 private:
  Engine& engine_;
  std::vector<Ref<Renderer>> renderers_;
};

}  // namespace sph
