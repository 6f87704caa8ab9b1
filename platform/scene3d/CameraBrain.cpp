/*
 * Chooses the live virtual camera each frame and writes its pose and field of view, blended if a
 * switch is under way, to the output camera. Cameras and virtual cameras are held as Refs, which
 * read as null once their object is gone, and Prune removes those entries. LateUpdate must update
 * the virtual cameras before it reads the live one's state.
 */
#include "platform/scene3d/CameraBrain.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/scene3d/Camera.h"

namespace sph {
namespace {

float Ease(BlendStyle style, float t) {
  switch (style) {
    case BlendStyle::CUT:
      return 1.0f;
    case BlendStyle::LINEAR:
      return t;
    case BlendStyle::EASE_IN_OUT:
      break;
  }
  // Smoothstep: speed is zero at both ends, and t = 0.25 gives about 0.156.
  return t * t * (3.0f - 2.0f * t);
}

CameraState StateOf(const Camera& c) {
  return {c.transform()->Position(), c.transform()->Rotation(), c.fieldOfView};
}

}  // namespace

CameraBrain& CameraBrain::Of(Engine& engine) {
  if (auto* b = engine.GetSystem<CameraBrain>()) return *b;
  return *engine.AddSystem<CameraBrain>();
}

void CameraBrain::Register(Camera* camera) {
  if (camera) cameras_.push_back(camera);
}

void CameraBrain::Register(VirtualCamera* camera) {
  if (camera) virtualCameras_.push_back(camera);
}

std::vector<Camera*> CameraBrain::Cameras() const {
  std::vector<Camera*> out;
  out.reserve(cameras_.size());
  // Dead entries can remain until the next Prune, so each one is checked.
  for (const auto& r : cameras_)
    if (Camera* c = r.Get()) out.push_back(c);
  return out;
}

Camera* CameraBrain::MainCamera() const {
  Camera* first = nullptr;
  for (const auto& r : cameras_) {
    Camera* c = r.Get();
    if (!c || !c->isActiveAndEnabled() || c->forPicture) continue;
    // A tagged camera wins at once; otherwise the earliest registered candidate is returned.
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Camera* CameraBrain::OutputCamera() const {
  // A camera set explicitly is used even when it is inactive or films a picture.
  if (Camera* c = output_.Get()) return c;
  return MainCamera();
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (const auto& r : virtualCameras_) {
    VirtualCamera* v = r.Get();
    if (!v || !v->isActiveAndEnabled()) continue;
    // With equal priorities the later activation wins: stamp 5 beats stamp 3.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
      best = v;
  }
  return best;
}

float CameraBrain::BlendProgress() const {
  // Also keeps the division below from meeting a zero or NaN time.
  if (!blending_ || !(blend_.time > 0.0f)) return 1.0f;
  return std::clamp(blendElapsed_ / blend_.time, 0.0f, 1.0f);
}

void CameraBrain::Prune() {
  auto dead = [](const auto& r) { return !r; };
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), dead), cameras_.end());
  virtualCameras_.erase(std::remove_if(virtualCameras_.begin(), virtualCameras_.end(), dead),
                        virtualCameras_.end());
}

void CameraBrain::LateUpdate() {
  Prune();
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Every active virtual camera tracks its targets, so one switched to later
  // is already in place.
  for (size_t i = 0; i < virtualCameras_.size(); ++i)
    if (VirtualCamera* v = virtualCameras_[i].Get(); v && v->isActiveAndEnabled()) v->UpdateState(dt);

  VirtualCamera* live = ActiveVirtualCamera();
  Camera* out = OutputCamera();
  if (!(lastOutput_ == out)) {
    // A different camera to drive: nothing to blend from.
    lastOutput_ = out;
    blending_ = false;
    hadLive_ = false;
  }
  if (!live) {
    // hadLive_ stays true, so the next virtual camera to go live can blend from the pose kept
    // here. A pending Cut() also stays set until then.
    live_.Reset();
    return;  // the camera keeps its last pose
  }
  if (!(live_ == live)) {
    if (hadLive_ && out && !cut_ && defaultBlend.style != BlendStyle::CUT && defaultBlend.time > 0.0f) {
      // Read from the output camera itself, so a switch in the middle of a blend continues from
      // the mixed pose without a jump.
      blendFrom_ = StateOf(*out);
      // A copy, so changing defaultBlend later does not disturb the blend under way.
      blend_ = defaultBlend;
      blendElapsed_ = 0.0f;
      blending_ = true;
    } else {
      blending_ = false;
    }
    live_ = live;
    hadLive_ = true;
  }
  if (cut_) blending_ = false;
  cut_ = false;
  if (!out) return;

  CameraState s = live->State();
  if (blending_) {
    // The switch frame already counts: with a 0.5 s blend and dt = 0.1, t is 0.2 and the eased
    // weight 0.104. The target state is read afresh each frame, so the blend follows a moving
    // virtual camera.
    blendElapsed_ += dt;
    float t = BlendProgress();
    float e = Ease(blend_.style, t);
    s.position = glm::mix(blendFrom_.position, s.position, e);
    s.rotation = glm::slerp(blendFrom_.rotation, s.rotation, e);
    s.fieldOfView = blendFrom_.fieldOfView + (s.fieldOfView - blendFrom_.fieldOfView) * e;
    if (t >= 1.0f) blending_ = false;
  }
  out->transform()->SetPositionAndRotation(s.position, s.rotation);
  out->fieldOfView = s.fieldOfView;
}

void CameraBrain::OnSceneUnloaded() {
  Prune();
  // A virtual camera that survives the load counts as newly live, and with hadLive_ false it
  // starts with a cut.
  live_.Reset();
  hadLive_ = false;
  blending_ = false;
}

}  // namespace sph
