#pragma once
// Base of everything drawn in the 3D scene. A renderer carries its materials
// and its bounds; the VisibilitySystem tests those bounds against the cameras
// each frame and tells the object's components when it comes into view and
// leaves it (OnBecameVisible / OnBecameInvisible).
//
// A renderer is drawn while it is enabled and its object is active. Bounds
// are an axis-aligned box in the object's local space; the world bounds are
// that box carried through the object's matrix (position, rotation, scale of
// the whole parent chain) and boxed again.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/scene3d/Bounds.h"
#include "platform/scene3d/Material.h"

namespace sph {

class VisibilitySystem;

class Renderer : public Component {
 public:
  std::vector<Material> materials;  // materials[0] is the first material

  // The first material, made (white, untextured) when there is none.
  Material& material();

  // Local bounds: the ones set here, else the shape's own.
  Bounds localBounds() const { return localBounds_ ? *localBounds_ : DefaultLocalBounds(); }
  void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
  void ResetLocalBounds() { localBounds_.reset(); }
  // World-space bounds (cached until the object moves or the bounds change).
  Bounds bounds() const;

  // Whether any camera saw it at the last visibility test (for an object no
  // component of which watches visibility: whether the cameras of that test
  // see it where it is now).
  bool isVisible() const;

  // Joins the per-engine list the systems read; a subclass that overrides
  // Awake calls this one too.
  void Awake() override;

 protected:
  Renderer() = default;
  virtual Bounds DefaultLocalBounds() const { return {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}}; }

 private:
  friend class VisibilitySystem;
  enum class Visibility { UNKNOWN, VISIBLE, INVISIBLE };
  Visibility visibility_ = Visibility::UNKNOWN;
  std::optional<Bounds> localBounds_;
  mutable Bounds worldBounds_;
  mutable uint64_t worldStamp_ = UINT64_MAX;
  mutable std::optional<Bounds> worldFrom_;  // the local bounds the cache was made from
};

}  // namespace sph
