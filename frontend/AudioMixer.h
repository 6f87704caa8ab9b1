#pragma once
// The voices the player hears, driven by the audio record's entries: a PLAY
// starts (or restarts) the source's own voice, a ONESHOT adds a voice, STOP
// silences all of a source's voices, PAUSE and UNPAUSE hold and resume its
// own voice. Muted entries make no sound. Each voice plays its clip's
// samples, made once per clip and pitch from the recipe, at the entry's
// volume; the master volume and pause (the listener's, and the window being
// in the background) apply on top. Not thread-safe: the output guards it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/AudioRecord.h"

namespace sph {

class AudioMixer {
 public:
  static constexpr size_t MAX_VOICES = 32;  // the oldest voice gives way beyond this

  explicit AudioMixer(int sampleRate) : rate_(sampleRate) {}

  void Handle(const AudioEvent& event);
  void SetMaster(float volume, bool paused);
  // Adds nothing, writes `frames` mono samples (overwrites `out`), soft-limited to -1..1.
  void Mix(float* out, int frames);

  int sampleRate() const { return rate_; }
  size_t voiceCount() const { return voices_.size(); }
  size_t cachedClips() const { return clips_.size(); }

 private:
  struct Voice {
    uint64_t sourceId = 0;
    bool own = false;  // the source's own clip (PLAY), not a one-shot
    std::shared_ptr<const std::vector<float>> samples;
    size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  std::shared_ptr<const std::vector<float>> Samples(const std::string& clip, float pitch);
  void StartVoice(const AudioEvent& e, bool own);

  int rate_;
  float masterVolume_ = 1.0f;
  bool masterPaused_ = false;
  std::vector<Voice> voices_;  // oldest first
  std::map<std::pair<std::string, float>, std::shared_ptr<const std::vector<float>>> clips_;
};

}  // namespace sph
