/*
 * Simulates a particle effect on the CPU. Each frame Update passes the game delta to Simulate,
 * which ages and moves the live particles, emits new ones along the cycle and then asks
 * FinishIfDone whether the effect is over. Emission can end while particles live on, so separate
 * flags track playing, emitting and pausing, and the stop action waits until emission is off and
 * the last particle is gone. Calls that take withChildren gather handles through Targets and then
 * act on each system by itself.
 */
#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace sph {
namespace {

constexpr float GRAVITY = 9.81f;          // units per second², world -y
constexpr float MIN_DURATION = 0.05f;     // seconds; keeps a looping cycle from spinning
constexpr int MAX_CYCLES_PER_STEP = 1000; // a huge step on a short loop gives up the surplus

}  // namespace

// A NaN or infinite duration also becomes the minimum, so the cycle arithmetic in Simulate always
// has a finite, positive length to work with.
float ParticleSystem::Duration() const {
  if (!std::isfinite(main.duration)) return MIN_DURATION;
  return std::max(main.duration, MIN_DURATION);
}

// Collects the whole list before anything is acted on, as handles, because a stop action run for
// one system may destroy another; callers test each handle before using it.
std::vector<Ref<ParticleSystem>> ParticleSystem::Targets(bool withChildren, bool includeInactive) const {
  std::vector<Ref<ParticleSystem>> out;
  out.emplace_back(const_cast<ParticleSystem*>(this));
  if (!withChildren) return out;
  for (Transform* child : transform()->Children())
    for (ParticleSystem* ps : child->gameObject()->GetComponentsInChildren<ParticleSystem>(includeInactive))
      out.emplace_back(ps);
  // Sibling systems on this same object belong to it too.
  for (ParticleSystem* ps : gameObject()->GetComponents<ParticleSystem>())
    if (ps != this) out.emplace_back(ps);
  return out;
}

void ParticleSystem::RecordEvent(ParticleEventKind kind) {
  Engine* e = gameObject()->engine();
  if (!e) return;
  ParticleEvent ev;
  ev.frame = Time::frameCount();
  ev.time = Time::time();
  ev.systemId = InstanceId();
  ev.object = name();
  ev.kind = kind;
  ev.position = transform()->Position();
  ev.startColor = main.startColor;
  ParticleRecord::Add(*e, ev);
}

void ParticleSystem::Play(bool withChildren) {
  for (auto& ps : Targets(withChildren, false))
    if (ps) ps->PlaySelf();
}

void ParticleSystem::PlaySelf() {
  if (!isActiveAndEnabled()) {
    Log::Warning("ParticleSystem on '" + name() + "': cannot play while inactive or disabled");
    return;
  }
  // Resuming in mid-cycle keeps time_, the carry and the generator as they were. A system paused
  // after its emission had ended falls through and starts a new cycle.
  if (paused_) {
    paused_ = false;
    if (playing_ && emitting_) return;
  }
  if (playing_ && emitting_) return;
  Engine* e = gameObject()->engine();
  // Without an engine the fixed randomSeed is used even when useAutoRandomSeed is on.
  rng_.Seed(useAutoRandomSeed && e ? e->Rng().NextU64() : randomSeed);
  playing_ = emitting_ = true;
  endPending_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  playFrame_ = Time::frameCount();
  RecordEvent(ParticleEventKind::PLAY);
  // Simulate's intervals leave out their starting point, so bursts at time 0 must be fired here
  // with the inclusive form.
  FireBursts(0.0f, 0.0f, true);
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (auto& ps : Targets(withChildren, true))
    if (ps) ps->StopSelf(behavior);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  // Read before the flags drop, so STOP is recorded only for a system that was playing. As
  // playing_ is then false, FinishIfDone adds no END but still runs the stop action, now or when
  // the last particle dies.
  const bool was = playing_;
  playing_ = emitting_ = paused_ = false;
  if (behavior == ParticleStopBehavior::STOP_EMITTING_AND_CLEAR) particles_.clear();
  if (was) RecordEvent(ParticleEventKind::STOP);
  FinishIfDone();
}

void ParticleSystem::Pause(bool withChildren) {
  for (auto& ps : Targets(withChildren, true))
    if (ps && (ps->playing_ || !ps->particles_.empty())) ps->paused_ = true;
}

// Does not call FinishIfDone: if emission is already over, the end comes with the next Simulate
// that advances.
void ParticleSystem::Clear(bool withChildren) {
  for (auto& ps : Targets(withChildren, true))
    if (ps) ps->particles_.clear();
}

void ParticleSystem::SetStartColor(const glm::vec4& color, bool withChildren) {
  for (auto& ps : Targets(withChildren, true))
    if (ps) ps->main.startColor = color;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const auto& ps : Targets(withChildren, true))
    if (ps && (ps->playing_ || !ps->particles_.empty())) return true;
  return false;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == ParticleSimulationSpace::LOCAL ? transform()->TransformPoint(p.position)
                                                                : p.position;
}

// Leaves endPending_ alone, so particles emitted by hand on an idle system die without running the
// stop action.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  // Draw order is fixed so a seed always gives the same effect.
  const float lifetime = main.startLifetime.Draw(rng_);
  const float speed = main.startSpeed.Draw(rng_);
  const float size = main.startSize.Draw(rng_);
  const float halfAngle = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
  // At 60 degrees the cosine is drawn from 0.5 to 1; at 0 it is fixed at 1 and the particle heads
  // straight along +z.
  const float cosTheta = rng_.Range(std::cos(halfAngle), 1.0f);  // uniform over the cone's solid angle
  const float phi = rng_.Range(0.0f, glm::two_pi<float>());
  // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half the
  // radius, which encloses a quarter of the area.
  const float r = std::max(shape.radius, 0.0f) * std::sqrt(rng_.Range(0.0f, 1.0f));
  const float psi = rng_.Range(0.0f, glm::two_pi<float>());
  // Tested after the draws, so a rejected particle uses as many random numbers as a kept one; the
  // negated form also rejects NaN.
  if (!(lifetime > 0.0f)) return;  // dies before it is seen

  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  const glm::vec3 offset(r * std::cos(psi), r * std::sin(psi), 0.0f);
  Particle p;
  if (main.simulationSpace == ParticleSimulationSpace::LOCAL) {
    p.position = offset;
    p.velocity = dir * speed;
  } else {
    p.position = transform()->TransformPoint(offset);
    p.velocity = transform()->TransformDirection(dir) * speed;
  }
  p.color = main.startColor;
  p.size = size;
  p.lifetime = lifetime;
  particles_.push_back(p);
}

// Covers (from, to], or [from, to] with includeFrom, so back-to-back steps neither miss nor repeat
// a burst: one at 0.5 fires in the step that ends at 0.5, not in the next. A burst at or past the
// cycle's length does not fire.
void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
  if (!emission.enabled) return;
  const float d = Duration();
  for (const ParticleBurst& b : emission.bursts) {
    const bool after = includeFrom ? b.time >= from : b.time > from;
    if (after && b.time <= to && b.time < d) Emit(b.count);
  }
}

void ParticleSystem::EmitOverTime(float seconds) {
  if (!emission.enabled || !(emission.rateOverTime > 0.0f) || !(seconds > 0.0f)) return;
  // At 10 per second and steps of 0.016 s the carry grows by 0.16; the seventh step brings it to
  // 1.12, which emits one particle and keeps 0.12.
  rateCarry_ += emission.rateOverTime * seconds;
  const int n = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || !(seconds > 0.0f) || !std::isfinite(seconds)) return;

  // Live particles first: age, fall, move; the dead go.
  glm::vec3 g(0.0f, -GRAVITY * main.gravityModifier, 0.0f);
  // Local particles keep their velocity in the object's axes, so world down has to be turned into
  // them.
  if (main.simulationSpace == ParticleSimulationSpace::LOCAL && main.gravityModifier != 0.0f)
    g = transform()->InverseTransformDirection(g);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += g * seconds;
    p.position += p.velocity * seconds;
  }
  // Done before emission so that the dead free room under maxParticles for this step's new
  // particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Then emission over the step, cycle by cycle.
  if (emitting_) {
    float remaining = seconds;
    int cycles = 0;
    // Each pass runs at most to the end of the cycle. With a duration of 1, time_ at 0.9 and a
    // step of 0.3, the first pass takes 0.1 and wraps, and the second takes the remaining 0.2.
    while (remaining > 0.0f) {
      const float d = Duration();
      // If the duration was shortened below time_, the lower bound gives a step of 0 and the cycle
      // ends at once.
      const float step = std::clamp(d - time_, 0.0f, remaining);
      const float from = time_;
      EmitOverTime(step);
      time_ += step;
      remaining -= step;
      FireBursts(from, time_, false);
      // The tolerance counts a cycle as complete when rounding leaves time_ just short of its end.
      if (time_ + 1e-6f < d) break;
      if (!main.loop) {
        time_ = d;
        emitting_ = false;
        break;
      }
      time_ = 0.0f;
      FireBursts(0.0f, 0.0f, true);
      if (++cycles >= MAX_CYCLES_PER_STEP) break;
    }
  }
  FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
  if (!endPending_ || emitting_ || !particles_.empty()) return;
  // Cleared before the stop action, which may call back into this system or start it again; each
  // play thus ends once.
  endPending_ = false;
  if (playing_) {
    playing_ = false;
    RecordEvent(ParticleEventKind::END);
  }
  switch (main.stopAction) {
    case ParticleStopAction::NONE:
      break;
    case ParticleStopAction::DISABLE:
      gameObject()->SetActive(false);
      break;
    case ParticleStopAction::DESTROY:
      if (Engine* e = gameObject()->engine()) e->Destroy(gameObject());
      break;
    case ParticleStopAction::CALLBACK: {
      // The handlers may do anything to this object; hold only handles.
      std::vector<Ref<Component>> targets;
      for (const auto& c : gameObject()->Components())
        if (c->HasMethod("OnParticleSystemStopped")) targets.emplace_back(c.get());
      for (auto& t : targets)
        if (t) t->CallMethod("OnParticleSystemStopped");
      break;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // An inactive effect is not drawn and does not resume where it was.
  particles_.clear();
  // Reset without FinishIfDone, so disabling neither records END nor runs the stop action.
  playing_ = emitting_ = paused_ = false;
  endPending_ = false;
}

void ParticleSystem::Update() {
  if (playFrame_ == Time::frameCount()) return;
  Simulate(Time::deltaTime());
}

}  // namespace sph
