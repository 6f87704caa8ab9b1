#pragma once
// What the particle systems of the current engine did: every start and every
// stop, with where the effect was and the colour it started with. Tests read
// it ("the upgrade burst played at the ball"); the list is per engine.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sph {

class Engine;

enum class ParticleEventKind {
  PLAY,  // started from the beginning of its duration
  STOP,  // stopped by a call (emission ends; live particles may still fade out)
  END,   // finished by itself: emission over and the last particle gone
};

struct ParticleEvent {
  uint64_t frame = 0;
  double time = 0.0;       // game seconds
  uint64_t systemId = 0;   // the ParticleSystem's InstanceId
  std::string object;      // the system's object name
  ParticleEventKind kind = ParticleEventKind::PLAY;
  glm::vec3 position{0.0f};        // world position of the system at the time
  glm::vec4 startColor{1.0f};      // main.startColor at the time
};

const char* ToString(ParticleEventKind kind);

class ParticleRecord {
 public:
  using Listener = std::function<void(const ParticleEvent&)>;
  static const std::deque<ParticleEvent>& Entries();
  static size_t Count(std::string_view object, ParticleEventKind kind);
  static void Clear();
  static int Subscribe(Listener listener);
  static void Unsubscribe(int handle);
  static void Add(Engine& engine, const ParticleEvent& event);
};

}  // namespace sph
