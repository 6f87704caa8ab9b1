/*
 * Forwards static calls to an EventRecord held by the current engine, creating it on first use.
 * Without an engine, queries come back empty and Clear and Unsubscribe do nothing. Add is the
 * exception: it takes its engine as an argument, stores the event there and then calls that
 * record's listeners before returning.
 */
#include "platform/media/AudioRecord.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/EventRecord.h"

namespace sph {
namespace {

using Record = EventRecord<AudioEvent>;

Record* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &EnsureSystem<Record>(*e) : nullptr;
}

}  // namespace

const char* ToString(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::PLAY: return "play";
    case AudioEventKind::ONESHOT: return "oneshot";
    case AudioEventKind::STOP: return "stop";
    case AudioEventKind::PAUSE: return "pause";
    case AudioEventKind::UNPAUSE: return "unpause";
  }
  return "?";
}

const std::deque<AudioEvent>& AudioRecord::Entries() {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::deque<AudioEvent> none;
  Record* r = Current();
  return r ? r->Entries() : none;
}

// Counts only entries still held: Clear and the record's capacity limit both take older ones out.
size_t AudioRecord::Count(std::string_view clip, AudioEventKind kind) {
  Record* r = Current();
  return r ? r->Count([&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }) : 0;
}

size_t AudioRecord::CountForSource(std::string_view source, std::string_view clip, AudioEventKind kind) {
  Record* r = Current();
  return r ? r->Count([&](const AudioEvent& e) { return e.kind == kind && e.clip == clip && e.source == source; })
           : 0;
}

size_t AudioRecord::Starts(std::string_view clip) {
  return Count(clip, AudioEventKind::PLAY) + Count(clip, AudioEventKind::ONESHOT);
}

void AudioRecord::Clear() {
  if (Record* r = Current()) r->Clear();
}

int AudioRecord::Subscribe(Listener listener) {
  Record* r = Current();
  if (!r) {
    Log::Error("AudioRecord: no engine to subscribe to");
    // Real handles start at 1, so 0 marks failure and passing it to Unsubscribe matches nothing.
    return 0;
  }
  return r->Subscribe(std::move(listener));
}

void AudioRecord::Unsubscribe(int handle) {
  if (Record* r = Current()) r->Unsubscribe(handle);
}

void AudioRecord::Add(Engine& engine, const AudioEvent& event) { EnsureSystem<Record>(engine).Add(event); }

}  // namespace sph
