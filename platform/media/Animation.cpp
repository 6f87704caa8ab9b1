/*
 * Plays one clip at a time on a game object. Start puts the clip in `playing_`, rewinds the head
 * and applies the first pose; Update then advances the head, samples the new pose and only
 * afterwards dispatches the events passed on the way. `epoch_` goes up whenever playback starts,
 * stops or ends, which is how Update notices that an event handler interfered. Float curves run
 * through ApplyFloat, which remembers the value and calls the setter bound to its key.
 */
#include "platform/media/Animation.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/media/AnimationRecord.h"

namespace sph {

// A path "a/b" with property "x" gives "a/b/x"; BindFloat and FloatValue must be called with keys
// of this form.
std::string FloatCurveKey(const FloatCurve& curve) {
  return curve.path.empty() ? curve.property : curve.path + "/" + curve.property;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
  if (!c) return;
  // The first clip added becomes the default when none is set.
  if (!clip) clip = c;
  for (auto& existing : clips_) {
    if (existing->name() == c->name()) {
      existing = std::move(c);
      return;
    }
  }
  clips_.push_back(std::move(c));
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c;
  // Finds a default clip that is not in the list.
  if (clip && clip->name() == name) return clip;
  return nullptr;
}

bool Animation::Play() {
  if (!clip) {
    Log::Warning("Animation on '" + name() + "': no default clip to play");
    return false;
  }
  return Start(clip);
}

bool Animation::Play(std::string_view clipName) {
  auto c = GetClip(clipName);
  if (!c) {
    Log::Warning("Animation on '" + name() + "': no clip named '" + std::string(clipName) + "'");
    return false;
  }
  return Start(std::move(c));
}

// Expects a non-null clip, which both Play overloads check before calling.
bool Animation::Start(std::shared_ptr<const AnimationClip> c) {
  if (!isActiveAndEnabled()) {
    Log::Warning("Animation on '" + name() + "': cannot play while inactive or disabled");
    return false;
  }
  playing_ = std::move(c);
  head_.Start();
  // Update skips this frame, so the pose at time 0 is not advanced in the frame that started it.
  playFrame_ = Time::frameCount();
  ++epoch_;
  playing_->Sample(*transform(), 0.0f, [this](const FloatCurve& fc, float v) { ApplyFloat(fc, v); });
  if (Engine* e = gameObject()->engine()) AnimationRecord::Note(*e, name(), AnimationEventKind::PLAY, playing_->name());
  return true;
}

void Animation::Stop() {
  if (!playing_) return;
  // The name is copied first, because the reset may release the clip.
  const std::string was = playing_->name();
  playing_.reset();
  ++epoch_;
  if (Engine* e = gameObject()->engine()) AnimationRecord::Note(*e, name(), AnimationEventKind::STOP, was);
}

bool Animation::IsPlaying(std::string_view clipName) const { return playing_ && playing_->name() == clipName; }

std::string Animation::CurrentClipName() const { return playing_ ? playing_->name() : std::string(); }

void Animation::BindFloat(std::string key, std::function<void(float)> setter) {
  floatSetters_[std::move(key)] = std::move(setter);
}

float Animation::FloatValue(std::string_view key) const {
  auto it = floatValues_.find(key);
  return it == floatValues_.end() ? 0.0f : it->second;
}

void Animation::ApplyFloat(const FloatCurve& curve, float value) {
  std::string key = FloatCurveKey(curve);
  // Stored before the setter runs, so a setter that asks FloatValue gets the new value; a key
  // without a setter is remembered too.
  floatValues_[key] = value;
  if (auto it = floatSetters_.find(key); it != floatSetters_.end() && it->second) it->second(value);
}

void Animation::OnEnable() {
  if (playAutomatically && clip) Play();
}

// Ends playback as Stop does, but records no STOP event.
void Animation::OnDisable() {
  playing_.reset();
  ++epoch_;
}

void Animation::Update() {
  if (!playing_ || playFrame_ == Time::frameCount()) return;
  // A negative speed counts as 0: the clip holds its pose and does not run backwards.
  const float rate = speed > 0.0f ? speed : 0.0f;
  const float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * rate;
  std::shared_ptr<const AnimationClip> c = playing_;  // a handler may replace it
  std::vector<AnimationEvent> passed;
  // Events are only collected here, so no handler can restart the head while it is advancing, and
  // handlers see the pose already applied.
  head_.Advance(*c, dt, [&](const AnimationEvent& e) {
    passed.push_back(e);
    return true;
  });
  // A finished clip is sampled at its exact length, so it comes to rest on its last pose.
  c->Sample(*transform(), head_.finished() ? c->Length() : head_.time(),
            [this](const FloatCurve& fc, float v) { ApplyFloat(fc, v); });

  Engine* engine = gameObject()->engine();
  Ref<Animation> self(this);
  // If a handler calls Play while this is 7, `epoch_` becomes 8 and the loop returns: the
  // remaining events of the old clip are dropped and no END is recorded. `self` has to be tested
  // first, since `epoch_` is a member of the object that may be gone.
  const uint64_t epoch = epoch_;
  for (const AnimationEvent& e : passed) {
    if (engine)
      AnimationRecord::Note(*engine, name(), AnimationEventKind::EVENT, c->name(), e.functionName, e.stringParameter);
    DispatchAnimationEvent(*gameObject(), e);
    if (!self || epoch_ != epoch) return;  // destroyed, stopped or restarted by the handler
  }
  if (head_.finished()) {
    // `c` still holds the clip, so its name can be recorded after this reset.
    playing_.reset();
    ++epoch_;
    if (engine) AnimationRecord::Note(*engine, name(), AnimationEventKind::END, c->name());
  }
}

}  // namespace sph
