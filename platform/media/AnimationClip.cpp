/*
 * Builds clips out of sorted key and event lists, and turns a time into a pose. The adding calls
 * refuse bad times and keep each list in ascending order, which evaluation, the clip's length and
 * the event scan all depend on. Sampling writes transforms and float values but fires no events,
 * while the play head moves time and reports events but poses nothing. A player therefore calls
 * Start once, then Advance each frame, and samples the clip at the head's time.
 */
#include "platform/media/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Transform.h"

namespace sph {
namespace {

bool ValidTime(float t) { return std::isfinite(t) && t >= 0.0f; }

template <class Key, class Value>
Value EvaluateKeys(const std::vector<Key>& keys, float time, Value none) {
  // The two clamps after this check leave only times strictly between the first and last key, so
  // upper_bound can return neither begin nor end and both hi and hi - 1 are valid. With keys 10 at
  // 1 s and 20 at 3 s, time 1.5 gives u = 0.25 and the value 12.5.
  if (keys.empty()) return none;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0.0f ? (time - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * u;
}

template <class Key>
void InsertKey(std::vector<Key>& keys, Key key) {
  // lower_bound finds the first key not earlier than the new one, so inserting there keeps the
  // order, and an equal time is overwritten. Times within a curve thus stay distinct.
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Key& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time)
    *it = key;
  else
    keys.insert(it, key);
}

}  // namespace

glm::vec3 Vec3Curve::Evaluate(float time) const { return EvaluateKeys(keys, time, glm::vec3(0.0f)); }
float FloatCurve::Evaluate(float time) const { return EvaluateKeys(keys, time, 0.0f); }

AnimationClip::AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), loop_(loop) {
  SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
  if (!ValidTime(seconds)) {
    Log::Error("AnimationClip '" + name_ + "': invalid length");
    return;
  }
  length_ = seconds;
}

float AnimationClip::Length() const {
  // Because the lists are sorted, looking at each back() is enough. A clip given length 1 with a
  // key at 2.5 s reports 2.5. The stored length is left as it was.
  float l = length_;
  for (const auto& c : curves_)
    if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
  for (const auto& c : floatCurves_)
    if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
  if (!events_.empty()) l = std::max(l, events_.back().time);
  return l;
}

AnimationClip& AnimationClip::AddKey(AnimatedProperty property, float time, const glm::vec3& value, std::string path) {
  if (!ValidTime(time)) {
    Log::Error("AnimationClip '" + name_ + "': key at an invalid time");
    return *this;
  }
  auto it = std::find_if(curves_.begin(), curves_.end(),
                         [&](const Vec3Curve& c) { return c.property == property && c.path == path; });
  if (it == curves_.end()) {
    curves_.push_back({std::move(path), property, {}});
    // push_back may have moved the storage, so the iterator is taken again.
    it = curves_.end() - 1;
  }
  InsertKey(it->keys, Vec3Key{time, value});
  return *this;
}

AnimationClip& AnimationClip::AddFloatKey(std::string property, float time, float value, std::string path) {
  if (!ValidTime(time)) {
    Log::Error("AnimationClip '" + name_ + "': key at an invalid time");
    return *this;
  }
  auto it = std::find_if(floatCurves_.begin(), floatCurves_.end(),
                         [&](const FloatCurve& c) { return c.property == property && c.path == path; });
  if (it == floatCurves_.end()) {
    floatCurves_.push_back({std::move(path), std::move(property), {}});
    it = floatCurves_.end() - 1;
  }
  InsertKey(it->keys, FloatKey{time, value});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  if (!ValidTime(event.time) || event.functionName.empty()) {
    Log::Error("AnimationClip '" + name_ + "': event needs a valid time and a method name");
    return *this;
  }
  // upper_bound places an event after those already at the same time, so events sharing a time
  // fire in the order they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, std::move(event));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  e.stringParameter = std::move(stringParameter);
  return AddEvent(std::move(e));
}

void AnimationClip::Sample(Transform& root, float time, const FloatSetter& floats) const {
  for (const Vec3Curve& c : curves_) {
    Transform* t = c.path.empty() ? &root : root.Find(c.path);
    if (!t || c.keys.empty()) continue;
    const glm::vec3 v = c.Evaluate(time);
    switch (c.property) {
      case AnimatedProperty::LOCAL_POSITION: t->SetLocalPosition(v); break;
      case AnimatedProperty::LOCAL_EULER_ANGLES: t->SetLocalEulerAngles(v); break;
      case AnimatedProperty::LOCAL_SCALE: t->SetLocalScale(v); break;
    }
  }
  if (!floats) return;
  for (const FloatCurve& c : floatCurves_)
    if (!c.keys.empty()) floats(c, c.Evaluate(time));
}

// ---- ClipPlayhead ----

void ClipPlayhead::Start(float time) {
  time_ = std::isfinite(time) && time > 0.0f ? time : 0.0f;
  loops_ = 0;
  // Marks the first window as closed at its start, so an event exactly at the start time still
  // fires.
  fresh_ = true;
  finished_ = false;
  advanced_ = false;
}

bool ClipPlayhead::Advance(const AnimationClip& clip, float seconds,
                           const std::function<bool(const AnimationEvent&)>& fire) {
  if (finished_) return true;
  // Written as a negated test so that NaN also becomes 0. A zero step still fires events lying
  // exactly at a fresh start time.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
  const float length = clip.Length();
  const auto& events = clip.Events();
  float remaining = seconds;
  advanced_ = true;
  // A short loop under a long step: give up passes beyond this many.
  constexpr int MAX_PASSES = 1000;
  // Each pass covers one window up to the clip's end and carries the rest over. With a looping
  // clip of length 1, the head at 0.8 and a step of 0.4, the first pass covers (0.8, 1.0] and the
  // second [0, 0.2], so an event at 0 fires on the wrap and time ends at 0.2.
  for (int pass = 0; pass < MAX_PASSES; ++pass) {
    const float from = time_;
    const bool inclusive = fresh_;
    float to = from + remaining;
    bool end = false;
    if (to >= length) {
      remaining = to - length;
      to = length;
      end = true;
    } else {
      remaining = 0.0f;
    }
    for (const AnimationEvent& e : events) {
      if (e.time > to) break;
      if (inclusive ? e.time >= from : e.time > from)
        if (!fire(e)) return false;  // `this` may be gone: touch nothing
    }
    time_ = to;
    fresh_ = false;
    if (!end) return true;
    if (!clip.loop()) {
      finished_ = true;
      return true;
    }
    // fresh_ is already false here and stays so, which keeps the events at 0 from firing again on
    // the next call.
    if (length <= 0.0f) return true;  // a zero-length loop holds; its events fired once
    ++loops_;
    time_ = 0.0f;
    fresh_ = true;
    // Landing exactly on the end stops at time 0 with fresh_ set, leaving events at 0 to the next
    // Advance.
    if (remaining <= 0.0f) return true;
  }
  return true;
}

float ClipPlayhead::NormalizedTime(const AnimationClip& clip) const {
  const float length = clip.Length();
  // Avoids dividing by zero: an empty clip counts as complete once it has been advanced. Otherwise
  // one loop plus 0.5 s of a 2 s clip gives 1.25.
  if (length <= 0.0f) return advanced_ ? 1.0f : 0.0f;
  return (static_cast<float>(loops_) * length + time_) / length;
}

}  // namespace sph
