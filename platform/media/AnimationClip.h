#pragma once
// Keyframed motion: curves of local position, rotation (Euler degrees) and
// scale, and named float properties, over a length in seconds, with events.
// Values between keys are interpolated linearly; before the first key the
// first value holds, after the last the last. A curve may address a
// descendant by path ("Arrow/Img") relative to the animated object.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/media/AnimationEvent.h"

namespace sph {

class Transform;

enum class AnimatedProperty { LOCAL_POSITION, LOCAL_EULER_ANGLES, LOCAL_SCALE };

struct Vec3Key {
  float time = 0.0f;  // seconds
  glm::vec3 value{0.0f};
};

struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
};

struct Vec3Curve {
  std::string path;  // "" = the animated object itself
  AnimatedProperty property = AnimatedProperty::LOCAL_POSITION;
  std::vector<Vec3Key> keys;  // ascending time
  glm::vec3 Evaluate(float time) const;
};

struct FloatCurve {
  std::string path;
  std::string property;  // e.g. "alpha"; given to the player's bound setter
  std::vector<FloatKey> keys;
  float Evaluate(float time) const;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds: the length given, stretched to cover the last key or event.
  float Length() const;
  void SetLength(float seconds);

  // Keys and events at a negative or non-finite time are refused with an
  // error line. A key at the time of an existing key of the same curve replaces it.
  AnimationClip& AddKey(AnimatedProperty property, float time, const glm::vec3& value, std::string path = "");
  AnimationClip& AddFloatKey(std::string property, float time, float value, std::string path = "");
  AnimationClip& AddEvent(AnimationEvent event);
  AnimationClip& AddEvent(float time, std::string functionName, std::string stringParameter = "");

  const std::vector<Vec3Curve>& Curves() const { return curves_; }
  const std::vector<FloatCurve>& FloatCurves() const { return floatCurves_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // ascending time, stable

  using FloatSetter = std::function<void(const FloatCurve& curve, float value)>;
  // Poses `root` (and the descendants the curves name) at `time` seconds;
  // float curves go to `floats` when given. Missing paths are skipped.
  void Sample(Transform& root, float time, const FloatSetter& floats = {}) const;

 private:
  std::string name_;
  float length_ = 0.0f;
  bool loop_ = false;
  std::vector<Vec3Curve> curves_;
  std::vector<FloatCurve> floatCurves_;
  std::vector<AnimationEvent> events_;
};

// A play head over a clip: advances time, wraps loops, and lists the events
// it passes — each event once per pass over its time, the first pass
// including time 0.
class ClipPlayhead {
 public:
  void Start(float time = 0.0f);
  // Advances by `seconds` (negative counts as 0). `fire` is called for each
  // event passed, in order; when it returns false (the player was stopped,
  // restarted or destroyed by the handler) Advance returns false at once
  // without touching anything else.
  bool Advance(const AnimationClip& clip, float seconds, const std::function<bool(const AnimationEvent&)>& fire);

  float time() const { return time_; }        // seconds into the current pass
  int loops() const { return loops_; }        // completed passes of a looping clip
  bool finished() const { return finished_; } // a clip without loop reached its end
  // Passes so far as a fraction of the length (1 = once through).
  float NormalizedTime(const AnimationClip& clip) const;

 private:
  float time_ = 0.0f;
  int loops_ = 0;
  bool fresh_ = true;   // the next window includes its start time
  bool finished_ = false;
  bool advanced_ = false;
};

}  // namespace sph
