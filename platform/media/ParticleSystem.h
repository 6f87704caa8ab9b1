#pragma once
// A particle effect: emits points from the object's position, moves them
// with their own velocity and gravity, and lets them die after their
// lifetime. The front end draws each live particle as a camera-facing square
// of `size` units in `color`; the headless build keeps them as data.
//
// Timing runs on game time (Time::deltaTime()), so a time scale of 0 freezes
// effects. A cycle lasts main.duration seconds; bursts and the continuous
// rate emit inside it. Without main.loop the system stops emitting at the end
// of the cycle and ends by itself when its last particle dies — at most
// duration + the longest lifetime after Play — then runs main.stopAction.
//
// Random draws (lifetimes, speeds, sizes, directions) come from the system's
// own generator, seeded at each Play from sph::Random (or from `randomSeed`
// when useAutoRandomSeed is off), so runs with the same engine seed match and
// effects never shift the game's own draws beyond one per Play.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/media/ParticleRecord.h"

namespace sph {

// A value drawn uniformly from [min, max] for each particle; one number means min = max.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: implicit on purpose
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
};

enum class ParticleStopAction {
  NONE,
  DISABLE,   // the object is made inactive
  DESTROY,   // the object is destroyed at the end of the frame
  CALLBACK,  // "OnParticleSystemStopped" is called on the object's components that registered it
};

enum class ParticleStopBehavior {
  STOP_EMITTING,            // live particles fade out on their own
  STOP_EMITTING_AND_CLEAR,  // live particles vanish at once
};

enum class ParticleSimulationSpace {
  LOCAL,  // particles ride along with the object (positions in its local space)
  WORLD,  // particles stay where they were emitted (positions in world space)
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 30;
};

struct ParticleMainModule {
  float duration = 5.0f;  // seconds per cycle; at least 0.05
  bool loop = true;
  FloatRange startLifetime{5.0f};  // seconds
  FloatRange startSpeed{5.0f};     // units per second
  FloatRange startSize{1.0f};      // units
  glm::vec4 startColor{1.0f};      // RGBA, 0..1; applies to particles emitted from now on
  float gravityModifier = 0.0f;    // × 9.81 units/s² downwards (world -y)
  int maxParticles = 1000;
  // Play (this system only) each time it becomes active. Off by default:
  // the game's managers start their effects, and a system added outside a
  // prefab build becomes active before its fields are set.
  bool playOnAwake = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::LOCAL;
  ParticleStopAction stopAction = ParticleStopAction::NONE;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Particles leave from a disc of `radius` around the object, heading inside a
// cone of half-angle `angle` degrees about the object's forward (+z) axis.
struct ParticleShapeModule {
  float angle = 25.0f;
  float radius = 1.0f;
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};  // units per second, same space
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;       // seconds lived
  float lifetime = 1.0f;  // seconds it will live
};

class ParticleSystem : public Component {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  bool useAutoRandomSeed = true;
  uint64_t randomSeed = 0;

  // Starts the effect (and, with withChildren, every particle system below
  // it). A system already playing carries on; a paused one resumes; a
  // stopped or finished one starts a new cycle, keeping particles still alive.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::STOP_EMITTING);
  void Pause(bool withChildren = true);
  // Removes the live particles; the system keeps playing.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not (capped by maxParticles).
  void Emit(int count);
  // Advances this system by `seconds` of its own time (what a frame does).
  void Simulate(float seconds);

  // Sets main.startColor here and, with withChildren, on every system below.
  void SetStartColor(const glm::vec4& color, bool withChildren = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Playing, or particles still alive (here and, with withChildren, below).
  bool IsAlive(bool withChildren = true) const;
  float time() const { return time_; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // A particle's position in world space, whatever the simulation space.
  glm::vec3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // This system and, with withChildren, the active systems below it, in depth-first order.
  std::vector<Ref<ParticleSystem>> Targets(bool withChildren, bool includeInactive) const;
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void EmitOne();
  void FireBursts(float from, float to, bool includeFrom);
  void EmitOverTime(float seconds);
  void FinishIfDone();
  void RecordEvent(ParticleEventKind kind);
  float Duration() const;

  std::vector<Particle> particles_;
  RandomGenerator rng_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool endPending_ = false;  // a play or stop whose end (stop action) has not happened yet
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;   // fraction of a particle owed by the continuous rate
  uint64_t playFrame_ = 0;   // the system does not advance in the frame it started
};

}  // namespace sph
