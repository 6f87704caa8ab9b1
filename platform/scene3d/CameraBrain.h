#pragma once
// Drives the rendering camera from the live virtual camera, once a frame in
// LateUpdate (after every component's LateUpdate, so targets and rigs have
// moved). When the live virtual camera changes, the camera blends from where
// it was to the new one over defaultBlend.time seconds of game time (eased
// in and out unless told otherwise); the blend's clock starts with the frame
// of the switch, and a switch during a blend starts a new blend from the
// camera's pose of that moment. The first virtual camera to go live, and the
// first after a scene load, is a cut.
//
// One brain per engine, made on first use (Of). It also keeps the list of
// cameras and virtual cameras that have awoken, which Camera::main() and the
// visibility test read.
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/VirtualCamera.h"

namespace sph {


enum class BlendStyle { CUT, LINEAR, EASE_IN_OUT };

struct CameraBlend {
  BlendStyle style = BlendStyle::EASE_IN_OUT;
  float time = 0.5f;  // seconds
};

class CameraBrain final : public EngineSystem {
 public:
  static CameraBrain& Of(Engine& engine);

  CameraBlend defaultBlend;
  bool ignoreTimeScale = false;  // blend and damp in real time instead of game time

  // The camera driven: the one set here, else Camera::main().
  void SetOutputCamera(Camera* camera) { output_ = camera; }
  Camera* OutputCamera() const;
  Camera* MainCamera() const;

  // The live virtual camera now: active and enabled, highest priority, then
  // latest activation. nullptr when none is active.
  VirtualCamera* ActiveVirtualCamera() const;
  bool IsBlending() const { return blending_; }
  // The next update puts the camera straight on the live virtual camera:
  // a blend under way ends and a switch made before then is a cut. For a
  // new shot (a course built afresh), where a blend would pass over places
  // that are no longer there.
  void Cut() { cut_ = true; }
  // 0..1 through the current blend (1 when not blending).
  float BlendProgress() const;

  void LateUpdate() override;
  void OnSceneUnloaded() override;

  // ---- registration (Camera and VirtualCamera do this when they awake) ----
  void Register(Camera* camera);
  void Register(VirtualCamera* camera);
  uint64_t NextActivationStamp() { return ++activations_; }
  // Every camera that has awoken and still exists (some may be inactive).
  std::vector<Camera*> Cameras() const;

 private:
  void Prune();

  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<VirtualCamera>> virtualCameras_;
  Ref<Camera> output_;
  Ref<Camera> lastOutput_;
  Ref<VirtualCamera> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  bool cut_ = false;
  float blendElapsed_ = 0.0f;
  CameraBlend blend_;
  CameraState blendFrom_;
  uint64_t activations_ = 0;
};

}  // namespace sph
