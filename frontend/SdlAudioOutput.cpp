/*
 * Moves sound between up to three threads: the subscriber hands entries in, the opener brings up
 * the device and builds the mixer, and SDL's callback mixes. One mutex guards the mixer, the queue
 * and the master settings, so an arriving entry sees either no mixer and is queued, or a finished
 * one. The accessors for device, driver and error join the opener before reading fields it writes
 * without the lock.
 */
#include "frontend/SdlAudioOutput.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/media/AudioListener.h"

namespace sph {

bool SdlAudioOutput::TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("audio: ") + SDL_GetError();
    return false;
  }
  initialised_ = true;
  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  // Rate and channel count may differ from the request, hence the later use of spec_; the format
  // may not, so the callback can treat samples as float.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    error_ = std::string("audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
    return false;
  }
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  return true;
}

SdlAudioOutput::SdlAudioOutput() {
  subscription_ = AudioRecord::Subscribe([this](const AudioEvent& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (mixer_) mixer_->Handle(e);
    else if (pending_.size() < MAX_PENDING) pending_.push_back(e);
  });
  // Sets the master volume and pause before the opener, which passes them to the new mixer, can
  // run.
  Update(false);
#ifdef __EMSCRIPTEN__
  Open();  // no threads in the page
#else
  opener_ = std::thread([this] { Open(); });
#endif
}

void SdlAudioOutput::Open() {
  if (!TryOpen()) {
    // No sound card here (a server, CI): the dummy driver consumes samples silently.
    const std::string first = error_;
    // A hint, not the environment: the game's own thread reads that meanwhile.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
      Log::Warning("desktop: no sound (" + first + "; " + error_ + ")");
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_ = std::make_unique<AudioMixer>(spec_.freq);
    // Replayed under the same lock that publishes the mixer, so no new entry can overtake the kept
    // ones.
    for (const AudioEvent& e : pending_) mixer_->Handle(e);
    pending_.clear();
    pending_.shrink_to_fit();
    mixer_->SetMaster(masterVolume_, masterPaused_);
  }
  // SDL opens devices paused; starting only now means the callback, which uses mixer_ unchecked,
  // finds it set.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::WaitOpened() {
  if (opener_.joinable()) opener_.join();
}

SdlAudioOutput::~SdlAudioOutput() {
  // The opener must finish first: it writes device_ and initialised_, read below, and destroying a
  // joinable thread would terminate the program.
  WaitOpened();
  if (subscription_) AudioRecord::Unsubscribe(subscription_);
  if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::isOpen() {
  WaitOpened();
  return device_ != 0;
}

const std::string& SdlAudioOutput::driver() {
  WaitOpened();
  return driver_;
}

const std::string& SdlAudioOutput::error() {
  WaitOpened();
  return error_;
}

void SdlAudioOutput::Update(bool suspended) {
  std::lock_guard<std::mutex> lock(mutex_);
  masterVolume_ = AudioListener::volume();
  masterPaused_ = AudioListener::pause() || suspended;
  if (mixer_) mixer_->SetMaster(masterVolume_, masterPaused_);
}

size_t SdlAudioOutput::voiceCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mixer_ ? mixer_->voiceCount() : 0;
}

void SdlAudioOutput::Callback(void* userdata, Uint8* stream, int bytes) {
  auto* self = static_cast<SdlAudioOutput*>(userdata);
  const int channels = std::max<int>(self->spec_.channels, 1);
  // 8192 bytes of stereo float are 8192 / 4 / 2 = 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
  auto* out = reinterpret_cast<float*>(stream);
  if (frames > self->monoFrames_) {
    self->mono_ = std::make_unique<float[]>(static_cast<size_t>(frames));
    self->monoFrames_ = frames;
  }
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->mixer_->Mix(self->mono_.get(), frames);
  }
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[i * channels + c] = self->mono_[i];
}

}  // namespace sph
