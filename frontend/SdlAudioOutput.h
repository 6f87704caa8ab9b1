#pragma once
// Plays the engine's sounds through an SDL2 audio device: subscribes to the
// audio record, feeds every entry to a mixer, and mixes on SDL's audio
// thread. Without a sound device (a server, a virtual display) it opens
// SDL's dummy driver, and failing that runs silent; sound never stops the game.
#include <memory>
#include <mutex>
#include <string>

#include <SDL.h>

#include "frontend/AudioMixer.h"

namespace sph {

class SdlAudioOutput {
 public:
  static constexpr int SAMPLE_RATE = 48000;

  // Subscribes to the current engine's audio record. Check `isOpen()`.
  SdlAudioOutput();
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool isOpen() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }
  const std::string& error() const { return error_; }
  // Once a frame: the listener's volume and pause, and whether the window is away.
  void Update(bool suspended);
  // Voices sounding now (for tests and the frame benchmark).
  size_t voiceCount();

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  bool TryOpen();

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool initialised_ = false;
  int subscription_ = 0;
  std::string driver_, error_;
  std::mutex mutex_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<float[]> mono_;
  int monoFrames_ = 0;
};

}  // namespace sph
