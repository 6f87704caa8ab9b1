#pragma once
// A camera position the game switches to: the rendering camera takes the
// pose and field of view of the live virtual camera (see CameraBrain). The
// live one is the active and enabled virtual camera of highest priority; among
// equals, the one activated last. So "deactivate them all, then activate the
// one wanted" switches to it.
//
// Without targets a virtual camera is just its object's pose (a rig may move
// it). With a follow target it moves its object to the target's position plus
// followOffset; with a look-at target it turns its object toward that target.
// Damping eases both moves; it is given in seconds to close 99 % of a gap
// (0 snaps), per world axis for position. The first update after activation,
// and the one after Snap(), ignores damping.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace sph {

// What a camera shows: pose and lens.
struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
};

class VirtualCamera : public Component {
 public:
  // The axes followOffset is given in.
  enum class BindingMode {
    WORLD_SPACE,  // world axes
    TARGET_YAW,   // turned with the target's heading (yaw) only
    TARGET,       // the target's full rotation
  };

  int priority = 10;
  Ref<GameObject> follow;  // the object whose transform is followed
  Ref<GameObject> lookAt;  // the object whose transform is looked at
  glm::vec3 followOffset{0.0f, 5.0f, -10.0f};  // scene units
  BindingMode bindingMode = BindingMode::WORLD_SPACE;
  glm::vec3 followDamping{1.0f};  // seconds per world axis
  glm::vec3 lookAtOffset{0.0f};   // scene units, world axes, added to the look-at target
  float lookAtDamping = 0.0f;     // seconds
  float fieldOfView = 60.0f;      // vertical, degrees

  // Live now (by the rule above), as the brain will see it this frame.
  bool IsLive() const;
  // The pose after the last update (its object's pose before the first).
  const CameraState& State() const { return state_; }
  // The next update jumps straight to the targets (after a teleport).
  void Snap() { snap_ = true; }
  // Order of activation; later activations have larger stamps.
  uint64_t activationStamp() const { return activationStamp_; }

  // Moves toward the targets by `dt` seconds of damping and records the
  // state. The brain calls it once a frame for every active virtual camera.
  void UpdateState(float dt);

  // Joins the per-engine list the systems read; a subclass that overrides
  // Awake or OnEnable (the activation order) calls these too.
  void Awake() override;
  void OnEnable() override;

 private:
  CameraState state_;
  uint64_t activationStamp_ = 0;
  bool snap_ = true;
};

}  // namespace sph
