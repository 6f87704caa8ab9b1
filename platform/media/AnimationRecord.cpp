/*
 * Keeps the log of animation activity as a system of the engine, so the static functions hold no
 * entries themselves. Reading, clearing and subscribing go to the current engine's record, while
 * adding goes to the engine the caller passes in.
 */
#include "platform/media/AnimationRecord.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/media/EventRecord.h"

namespace sph {
namespace {

using Record = EventRecord<AnimationRecordEntry>;

// Looked up on every call instead of being cached, so the result follows a change of current
// engine. Null means there is no engine, and callers must handle it.
Record* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &EnsureSystem<Record>(*e) : nullptr;
}

}  // namespace

const char* ToString(AnimationEventKind kind) {
  switch (kind) {
    case AnimationEventKind::PLAY: return "play";
    case AnimationEventKind::STOP: return "stop";
    case AnimationEventKind::END: return "end";
    case AnimationEventKind::STATE: return "state";
    case AnimationEventKind::EVENT: return "event";
  }
  return "?";
}

const std::deque<AnimationRecordEntry>& AnimationRecord::Entries() {
  // A static empty list gives the returned reference something lasting to refer to when there is
  // no engine.
  static const std::deque<AnimationRecordEntry> none;
  Record* r = Current();
  return r ? r->Entries() : none;
}

size_t AnimationRecord::Count(std::string_view object, AnimationEventKind kind, std::string_view name) {
  Record* r = Current();
  if (!r) return 0;
  return r->Count([&](const AnimationRecordEntry& e) {
    if (e.kind != kind || e.object != object) return false;
    if (name.empty()) return true;
    // An EVENT entry can carry a clip or state name too, but only its method is compared.
    return (kind == AnimationEventKind::EVENT ? e.function : e.clip) == name;
  });
}

void AnimationRecord::Clear() {
  if (Record* r = Current()) r->Clear();
}

int AnimationRecord::Subscribe(Listener listener) {
  Record* r = Current();
  if (!r) {
    Log::Error("AnimationRecord: no engine to subscribe to");
    return 0;
  }
  return r->Subscribe(std::move(listener));
}

void AnimationRecord::Unsubscribe(int handle) {
  if (Record* r = Current()) r->Unsubscribe(handle);
}

void AnimationRecord::Add(Engine& engine, const AnimationRecordEntry& entry) {
  EnsureSystem<Record>(engine).Add(entry);
}

void AnimationRecord::Note(Engine& engine, std::string object, AnimationEventKind kind, std::string clip,
                           std::string function, std::string parameter) {
  // The stamp comes from the global Time, not from the engine argument, so it is the frame and
  // time at the moment of the call.
  AnimationRecordEntry e;
  e.frame = Time::frameCount();
  e.time = Time::time();
  e.object = std::move(object);
  e.clip = std::move(clip);
  e.function = std::move(function);
  e.parameter = std::move(parameter);
  e.kind = kind;
  Add(engine, e);
}

}  // namespace sph
