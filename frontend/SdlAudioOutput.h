#pragma once
// Plays the engine's sounds through an SDL2 audio device: subscribes to the
// audio record, feeds every entry to a mixer, and mixes on SDL's audio
// thread. Without a sound device (a server, a virtual display) it opens
// SDL's dummy driver, and failing that runs silent; sound never stops the game.
// Opening a device can take a sound server tens of milliseconds, so it opens
// on a thread of its own while the game starts: the entries recorded until
// then are kept and played once it is open (a scene's music is not lost).
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "frontend/AudioMixer.h"

namespace sph {

class SdlAudioOutput {
 public:
  static constexpr int SAMPLE_RATE = 48000;
  // Entries kept while the device opens; a server that never answers does
  // not make the game keep every entry of its life.
  static constexpr size_t MAX_PENDING = 4096;

  // Subscribes to the current engine's audio record and starts opening the device.
  SdlAudioOutput();
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // These wait for the device to have opened (or failed to).
  bool isOpen();
  const std::string& driver();
  const std::string& error();
  // Once a frame: the listener's volume and pause, and whether the window is away.
  void Update(bool suspended);
  // Voices sounding now (for tests and the frame benchmark); 0 until open.
  size_t voiceCount();

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  bool TryOpen();
  // The opening thread's work: the device, then the mixer with what was kept.
  void Open();
  void WaitOpened();

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool initialised_ = false;
  int subscription_ = 0;
  std::string driver_, error_;
  std::mutex mutex_;
  std::thread opener_;
  std::unique_ptr<AudioMixer> mixer_;    // null until the device is open
  std::vector<AudioEvent> pending_;      // recorded before that, in order
  float masterVolume_ = 1.0f;            // the last Update's, for a mixer made later
  bool masterPaused_ = false;
  std::unique_ptr<float[]> mono_;
  int monoFrames_ = 0;
};

}  // namespace sph
