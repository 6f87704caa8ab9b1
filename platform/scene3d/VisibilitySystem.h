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
// Only renderers whose object has a component that overrides one of the two
// hooks are tested each frame; nobody else is told anything. Blocks of them
// that lie wholly outside every view, none of them seen, are passed over as
// a whole: the answers are the same, the cost is that of what is near. The others
// answer isVisible() when asked, against the cameras as the last test saw
// them.
//
// One system per engine, made on first use (Of); making it also makes the
// CameraBrain first, so the camera has moved before the test runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/scene3d/Frustum.h"

namespace sph {

class Camera;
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

  // Whether the cameras of the last test see `renderer` where it is now.
  bool Sees(const Renderer& renderer) const;

 private:
  struct View {
    Ref<Camera> camera;  // a hook may destroy a camera mid-test
    Frustum frustum;
  };

  // Sorts the renderers into the watched ones (tested) and the rest.
  void Refile();
  // True when the watched renderers [first, first + count) are all unseen
  // now and none is seen by any camera: their box as a whole lies outside
  // one plane of every camera's frustum, by more than rounding.
  bool BlockUnseen(size_t first, size_t count) const;

  // Watched renderers are passed over in blocks of this many (in joining
  // order, which for a course's balls runs along the road).
  static constexpr size_t BLOCK = 16;
  static constexpr float BLOCK_MARGIN = 0.01f;  // scene units

  Engine& engine_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Renderer>> watched_;  // those whose object watches visibility
  uint64_t watchersEpoch_ = 0;          // GameObject::VisibilityWatchersEpoch() at the last refile
  bool refile_ = true;                  // renderers joined since the last refile
  bool testing_ = false;
  std::vector<View> views_;  // the cameras of the last test
};

}  // namespace sph
