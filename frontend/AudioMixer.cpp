/*
 * Turns audio events into voices and sums those voices into mono buffers. Handle adds, removes or
 * pauses voices, Samples renders a clip on first use and caches it, and Mix advances each voice
 * and drops the finished ones. Voices share ownership of their samples, so emptying the cache
 * never cuts off a playing sound.
 */
#include "frontend/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "frontend/ClipSynth.h"
#include "platform/media/AudioLibrary.h"

namespace sph {

std::shared_ptr<const std::vector<float>> AudioMixer::Samples(const std::string& name, float pitch) {
  std::shared_ptr<const AudioClip> clip = AudioLibrary::Get(name);
  if (!clip) return nullptr;
  // Pitches a hair apart share their samples.
  const float key = std::round(std::clamp(std::abs(pitch), 0.01f, 3.0f) * 1000.0f) / 1000.0f;
  // The rounded pitch is part of the key: 1.0004 and 1.0 find the same buffer, and so do 1 and -1.
  auto it = clips_.find({name, key});
  if (it != clips_.end()) return it->second;
  auto samples = std::make_shared<const std::vector<float>>(ClipSynth::Render(*clip, rate_, key));
  // A clip registered again under the same name gets made again.
  if (clips_.size() > 256) clips_.clear();
  clips_[{name, key}] = samples;
  return samples;
}

void AudioMixer::StartVoice(const AudioEvent& e, bool own) {
  // Written as a negated comparison so that a NaN volume is refused too.
  if (e.mute || !(e.volume > 0.0f)) return;
  auto samples = Samples(e.clip, e.pitch);
  if (!samples || samples->empty()) return;
  // New voices are appended, so the front is the oldest.
  if (voices_.size() >= MAX_VOICES) voices_.erase(voices_.begin());
  Voice v;
  v.sourceId = e.sourceId;
  v.own = own;
  v.samples = std::move(samples);
  v.volume = std::clamp(e.volume, 0.0f, 1.0f);
  v.loop = own && e.loop;
  voices_.push_back(std::move(v));
}

void AudioMixer::Handle(const AudioEvent& e) {
  auto ownOf = [&](const Voice& v) { return v.own && v.sourceId == e.sourceId; };
  switch (e.kind) {
    case AudioEventKind::PLAY:
      // Removed before StartVoice runs, so a muted or unknown PLAY still ends the source's
      // previous sound.
      voices_.erase(std::remove_if(voices_.begin(), voices_.end(), ownOf), voices_.end());
      StartVoice(e, true);
      break;
    case AudioEventKind::ONESHOT:
      StartVoice(e, false);
      break;
    case AudioEventKind::STOP:
      voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sourceId == e.sourceId; }),
                    voices_.end());
      break;
    case AudioEventKind::PAUSE:
    case AudioEventKind::UNPAUSE:
      for (Voice& v : voices_)
        if (ownOf(v)) v.paused = e.kind == AudioEventKind::PAUSE;
      break;
  }
}

void AudioMixer::SetMaster(float volume, bool paused) {
  // A NaN or infinite volume leaves the last good one in place.
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : masterVolume_;
  masterPaused_ = paused;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);
  if (masterPaused_) return;  // voices hold where they are
  for (Voice& v : voices_) {
    if (v.paused) continue;
    const std::vector<float>& s = *v.samples;
    const float gain = v.volume * masterVolume_;
    for (int i = 0; i < frames; ++i) {
      // Checked before reading, so a loop wraps in the middle of a buffer. Index 0 exists after
      // the wrap because StartVoice refuses empty samples.
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      out[i] += s[v.position++] * gain;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); }),
                voices_.end());
  // Many voices at once: round off peaks instead of wrapping or hard clipping.
  for (int i = 0; i < frames; ++i) {
    const float x = out[i];
    // Samples up to 0.8 pass unchanged; louder ones bend towards 1, so a sum of 1.0 comes out near
    // 0.952.
    out[i] = std::abs(x) <= 0.8f ? x : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) / 0.2f), x);
  }
}

}  // namespace sph
