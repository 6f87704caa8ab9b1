#pragma once
// A simple clip player on an object: plays one AnimationClip at a time on
// the object's transform (and the descendants its curves name), once or in
// a loop, and fires the clip's events into the object's components.
//
// Timing: game time by default (a time scale of 0 holds it), or real time
// with unscaledTime. A clip started during a frame starts counting from the
// next frame. Each frame the pose is written first and the events passed
// are fired after, so a handler's own changes to the object win.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/media/AnimationClip.h"

namespace sph {

class Animation : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;  // the default clip, for Play()
  bool playAutomatically = true;              // Play() each time it becomes active
  bool unscaledTime = false;
  float speed = 1.0f;  // play-rate factor; negative counts as 0

  // Makes `c` playable by name; the first one added becomes the default clip.
  void AddClip(std::shared_ptr<const AnimationClip> c);
  std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;

  // Starts the default clip (or the named one) from its beginning, restarting
  // it if it plays. False, with a warning, when there is no such clip or the
  // component is inactive.
  bool Play();
  bool Play(std::string_view clipName);
  // Holds the pose where it is.
  void Stop();

  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const;
  // The clip playing, or empty.
  std::string CurrentClipName() const;
  float time() const { return head_.time(); }

  // Float curves of the playing clip call the setter bound to their key:
  // the property name, or "path/property" for a curve on a descendant.
  void BindFloat(std::string key, std::function<void(float)> setter);
  // The last sampled value of that key (0 when never sampled).
  float FloatValue(std::string_view key) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Start(std::shared_ptr<const AnimationClip> c);
  void ApplyFloat(const FloatCurve& curve, float value);

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> playing_;
  ClipPlayhead head_;
  uint64_t playFrame_ = 0;
  uint64_t epoch_ = 0;  // bumped on every start and stop, so a handler's restart ends the old pass
  std::map<std::string, std::function<void(float)>, std::less<>> floatSetters_;
  std::map<std::string, float, std::less<>> floatValues_;
};

// The key float curves are bound and read under.
std::string FloatCurveKey(const FloatCurve& curve);

}  // namespace sph
