/*
 * Models playback with play heads instead of real sound: one for the source's own clip and one for
 * each one-shot voice. Play and PlayOneShot start voices, Update advances them and lets finished
 * ones go, and StopAll serves both Stop and OnDisable. Starts, stops, pauses and resumes go out
 * through Record, while a natural end is silent, so a listener must work that out from the clip's
 * length and pitch.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioListener.h"

namespace sph {
namespace {

// Float sums of frame times land a hair short of a round length; a voice that
// is within this of its end has ended.
constexpr float END_TOLERANCE = 1e-5f;

}  // namespace

bool AudioSource::SetClip(std::string_view name) {
  clip = AudioLibrary::Get(name);
  if (!clip) Log::Error("AudioSource on '" + this->name() + "': no clip named '" + std::string(name) + "'");
  return clip != nullptr;
}

// Pitch -2 gives 2, pitch 5 gives 3. NaN becomes 0, since a NaN play head would never compare as
// past the end.
float AudioSource::Rate() const {
  if (std::isnan(pitch)) return 0.0f;
  return std::min(std::fabs(pitch), 3.0f);
}

void AudioSource::Record(AudioEventKind kind, const AudioClip* c, float volumeScale) {
  Engine* e = gameObject()->engine();
  if (!e) return;
  AudioEvent ev;
  ev.frame = Time::frameCount();
  ev.time = Time::time();
  ev.unscaledTime = Time::unscaledTime();
  ev.sourceId = InstanceId();
  ev.source = name();
  ev.clip = c ? c->name : std::string();
  ev.kind = kind;
  // Each factor is clamped before multiplying: volume 2 with scale 0.5 records 0.5, not 1. NaN
  // counts as silence because std::clamp would pass it on.
  float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  float s = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
  ev.volume = v * s;
  ev.pitch = pitch;
  ev.loop = kind == AudioEventKind::ONESHOT ? false : loop;
  ev.mute = mute;
  AudioRecord::Add(*e, ev);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + name() + "': cannot play while inactive or disabled");
    return;
  }
  if (!clip) {
    Log::Warning("AudioSource on '" + name() + "': Play with no clip");
    return;
  }
  // Keeps the started clip alive and in use even if `clip` is reassigned during playback. One-shot
  // voices are left alone, but clearing paused_ lets held ones run again.
  playingClip_ = clip;
  mainPlaying_ = true;
  paused_ = false;
  mainTime_ = 0.0f;
  mainStartFrame_ = Time::frameCount();
  Record(AudioEventKind::PLAY, playingClip_.get(), 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + name() + "': cannot play while inactive or disabled");
    return;
  }
  if (!oneShot) {
    Log::Warning("AudioSource on '" + name() + "': PlayOneShot with no clip");
    return;
  }
  // Recorded first because the next line moves `oneShot` away, leaving it null.
  Record(AudioEventKind::ONESHOT, oneShot.get(), volumeScale);
  oneShots_.push_back({std::move(oneShot), 0.0f, Time::frameCount()});
}

void AudioSource::StopAll() {
  // Ignores paused_, so stopping a paused source still records a STOP. It must be read before the
  // fields below are reset.
  const bool sounding = mainPlaying_ || !oneShots_.empty();
  std::shared_ptr<const AudioClip> was = playingClip_ ? playingClip_ : clip;
  mainPlaying_ = false;
  paused_ = false;
  mainTime_ = 0.0f;
  oneShots_.clear();
  if (sounding) Record(AudioEventKind::STOP, was.get(), 1.0f);
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::Pause() {
  if (!isPlaying()) return;
  paused_ = true;
  Record(AudioEventKind::PAUSE, playingClip_ ? playingClip_.get() : clip.get(), 1.0f);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Record(AudioEventKind::UNPAUSE, playingClip_ ? playingClip_.get() : clip.get(), 1.0f);
}

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

void AudioSource::OnEnable() {
  // Testing `clip` here avoids Play's warning on a source that has none yet.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::Update() {
  // Most sources are silent most of the time: nothing to advance.
  if (!mainPlaying_ && oneShots_.empty()) return;
  // Pausing returns before any head moves, so one-shot voices are held along with the own clip.
  if (paused_ || AudioListener::pause()) return;
  Engine* e = gameObject()->engine();
  if (e && e->IsApplicationPaused()) return;
  const uint64_t frame = Time::frameCount();
  const float dt = Time::unscaledDeltaTime() * Rate();

  if (mainPlaying_ && mainStartFrame_ != frame) {
    const float length = playingClip_->length;
    mainTime_ += dt;
    if (loop) {
      // Wrapping keeps the overshoot: in a 2 s loop, 1.9 + 0.3 = 2.2 becomes 0.2. A zero length
      // would make fmod return NaN, so the head stays at 0.
      mainTime_ = length > 0.0f ? std::fmod(mainTime_, length) : 0.0f;
    } else if (mainTime_ + END_TOLERANCE >= length) {
      // A natural end: the device stops by itself, nothing to tell anyone.
      mainPlaying_ = false;
      mainTime_ = 0.0f;
    }
  }
  for (Voice& v : oneShots_)
    if (v.startFrame != frame) v.time += dt;
  // The `time > 0` test keeps a zero-length voice alive through its starting frame, where its head
  // has not moved yet.
  std::erase_if(oneShots_, [](const Voice& v) { return v.time + END_TOLERANCE >= v.clip->length && v.time > 0.0f; });
}

}  // namespace sph
