/*
 * Gives static access to the current engine's list of particle events, held in an EventRecord
 * created on first use. Its entry type makes it a separate system from the audio record, with its
 * own entries, listeners and handles. Without an engine, reads are empty and Subscribe logs an
 * error and returns 0.
 */
#include "platform/media/ParticleRecord.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/EventRecord.h"

namespace sph {
namespace {

using Record = EventRecord<ParticleEvent>;

Record* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &EnsureSystem<Record>(*e) : nullptr;
}

}  // namespace

const char* ToString(ParticleEventKind kind) {
  switch (kind) {
    case ParticleEventKind::PLAY: return "play";
    case ParticleEventKind::STOP: return "stop";
    case ParticleEventKind::END: return "end";
  }
  return "?";
}

const std::deque<ParticleEvent>& ParticleRecord::Entries() {
  static const std::deque<ParticleEvent> none;
  Record* r = Current();
  return r ? r->Entries() : none;
}

size_t ParticleRecord::Count(std::string_view object, ParticleEventKind kind) {
  Record* r = Current();
  // Matches by object name, so systems on objects sharing a name are counted together.
  return r ? r->Count([&](const ParticleEvent& e) { return e.kind == kind && e.object == object; }) : 0;
}

void ParticleRecord::Clear() {
  if (Record* r = Current()) r->Clear();
}

int ParticleRecord::Subscribe(Listener listener) {
  Record* r = Current();
  if (!r) {
    Log::Error("ParticleRecord: no engine to subscribe to");
    return 0;
  }
  return r->Subscribe(std::move(listener));
}

void ParticleRecord::Unsubscribe(int handle) {
  if (Record* r = Current()) r->Unsubscribe(handle);
}

// Writes to the engine passed in, which need not be the current one that the other methods use.
void ParticleRecord::Add(Engine& engine, const ParticleEvent& event) { EnsureSystem<Record>(engine).Add(event); }

}  // namespace sph
