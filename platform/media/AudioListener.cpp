/*
 * Stores the master volume and pause switch as a system of the current engine, created on first
 * access, so another engine starts with its own defaults. With no engine, reads give 1 and not
 * paused, and writes are dropped.
 */
#include "platform/media/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/media/EventRecord.h"

namespace sph {
namespace {

struct ListenerState : EngineSystem {
  float volume = 1.0f;
  bool paused = false;
};

ListenerState* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &EnsureSystem<ListenerState>(*e) : nullptr;
}

}  // namespace

float AudioListener::volume() {
  ListenerState* s = Current();
  return s ? s->volume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  // std::clamp would let NaN through, so it is turned away first.
  if (std::isnan(volume)) return;
  if (ListenerState* s = Current()) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() {
  ListenerState* s = Current();
  return s && s->paused;
}

void AudioListener::SetPause(bool paused) {
  if (ListenerState* s = Current()) s->paused = paused;
}

}  // namespace sph
