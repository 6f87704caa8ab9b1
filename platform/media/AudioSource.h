#pragma once
// A sound emitter on an object. The headless model keeps a play head per
// voice so isPlaying() answers the way the device would; the front end hears
// about every start and stop through AudioRecord.
//
// Timing: sounds run on real (unscaled) time, like a device's mixer, so a
// time scale of 0 (a paused game) does not hold them. A voice advances by
// |pitch| × the frame's real seconds, only while the source's object is
// active and the component enabled, and not while AudioListener is paused or
// the application is in the background. A clip started during a frame starts
// counting from the next frame, whatever the update order.
//
// isPlaying() is true while the source's own clip plays (for ever when
// `loop` is set) or any one-shot voice is still sounding; a paused source is
// not playing. A muted source plays silently: it stays "playing" and its
// entries carry mute = true.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioRecord.h"

namespace sph {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1 (clamped when used)
  float pitch = 1.0f;   // play-rate factor, clamped to -3..3; the sign is ignored
  bool loop = false;
  bool mute = false;
  // Start the clip each time the component becomes active and enabled. Off
  // by default: the game's sound manager starts its sounds, and a source
  // added outside a prefab build becomes active before its clip is set.
  bool playOnAwake = false;

  // The clip registered under `name` in AudioLibrary; an unknown name clears
  // the clip and writes an error line. Returns whether a clip was found.
  bool SetClip(std::string_view name);

  // Starts `clip` from its beginning (restarting it if it plays). No clip, or
  // an inactive source, writes a warning and plays nothing.
  void Play();
  // An extra voice of `oneShot` at volume × volumeScale, on top of whatever
  // plays; `loop` and `time()` do not apply to it.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  // Silences every voice. Nothing is recorded when nothing was sounding.
  void Stop();
  // Holds the own clip where it is; UnPause carries on from there.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the own clip (wrapped for loops); 0 when it is not playing.
  float time() const { return mainPlaying_ ? mainTime_ : 0.0f; }
  int ActiveOneShots() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float time = 0.0f;
    uint64_t startFrame = 0;  // a voice does not advance in the frame it started
  };
  void Record(AudioEventKind kind, const AudioClip* c, float volumeScale);
  float Rate() const;
  void StopAll();

  bool mainPlaying_ = false;
  bool paused_ = false;
  float mainTime_ = 0.0f;
  uint64_t mainStartFrame_ = 0;
  std::shared_ptr<const AudioClip> playingClip_;  // the clip Play started (the field may change meanwhile)
  std::vector<Voice> oneShots_;
};

}  // namespace sph
