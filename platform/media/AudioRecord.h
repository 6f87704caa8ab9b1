#pragma once
// What the audio sources did in the current engine: every start, one-shot,
// stop, pause and resume, in order. Tests read it ("the upgrade sound played
// twice"); the front end subscribes to it to start and stop real voices.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace sph {

class Engine;

enum class AudioEventKind {
  PLAY,     // the source's own clip started from its beginning
  ONESHOT,  // an extra voice started by PlayOneShot
  STOP,     // every voice of the source stopped (Stop, or the object went inactive or away)
  PAUSE,    // the source's own clip paused where it was
  UNPAUSE,  // and carried on
};

struct AudioEvent {
  uint64_t frame = 0;        // Time::frameCount()
  double time = 0.0;         // game seconds
  double unscaledTime = 0.0; // real seconds; sounds run on real time
  uint64_t sourceId = 0;     // the AudioSource's InstanceId, to pair a STOP with its PLAY
  std::string source;        // the source's object name
  std::string clip;          // clip name; for STOP/PAUSE/UNPAUSE the source's own clip
  AudioEventKind kind = AudioEventKind::PLAY;
  float volume = 1.0f;       // 0..1: source volume (× the one-shot scale); the listener's volume is not in it
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
};

const char* ToString(AudioEventKind kind);

// Facade on the current engine's record (empty when there is no engine).
class AudioRecord {
 public:
  using Listener = std::function<void(const AudioEvent&)>;

  static const std::deque<AudioEvent>& Entries();
  // Entries of this kind for the named clip, from any source.
  static size_t Count(std::string_view clip, AudioEventKind kind);
  // Entries of this kind for the named clip played by sources on objects with this name.
  static size_t CountForSource(std::string_view source, std::string_view clip, AudioEventKind kind);
  // Starts of the clip: PLAY and ONESHOT together.
  static size_t Starts(std::string_view clip);
  static void Clear();

  // Every new entry, as it happens. Returns a handle for Unsubscribe.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int handle);

  // Called by AudioSource, on the engine that owns the source.
  static void Add(Engine& engine, const AudioEvent& event);
};

}  // namespace sph
