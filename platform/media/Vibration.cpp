/*
 * Keeps a per-engine log of vibration requests in place of driving a motor. The request calls go
 * through Note, which stamps the frame and time, marks whether the facility was on and adds the
 * entry to the record; the queries read that same record. With no current engine a request logs an
 * error, and the queries fall back to fixed answers.
 */
#include "platform/media/Vibration.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/media/EventRecord.h"

namespace sph {
namespace {

struct VibrationRecord : EventRecord<VibrationEvent> {
  bool enabled = true;
  bool initialized = false;
};

// Returns null when there is no current engine; every caller has to handle that.
VibrationRecord* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &EnsureSystem<VibrationRecord>(*e) : nullptr;
}

void Note(VibrationKind kind, int milliseconds) {
  VibrationRecord* r = Current();
  if (!r) {
    Log::Error(std::string("Vibration: no engine to record '") + ToString(kind) + "'");
    return;
  }
  VibrationEvent e;
  e.frame = Time::frameCount();
  e.time = Time::time();
  e.kind = kind;
  e.milliseconds = milliseconds;
  // Fixed at the time of the call, so a later SetEnabled does not change what Buzzes counts for
  // past entries.
  e.delivered = r->enabled;
  r->Add(e);
}

bool IsBuzz(VibrationKind k) {
  return k == VibrationKind::VIBRATE || k == VibrationKind::POP || k == VibrationKind::PEEK ||
         k == VibrationKind::NOPE;
}

}  // namespace

const char* ToString(VibrationKind kind) {
  switch (kind) {
    case VibrationKind::INIT: return "init";
    case VibrationKind::VIBRATE: return "vibrate";
    case VibrationKind::POP: return "pop";
    case VibrationKind::PEEK: return "peek";
    case VibrationKind::NOPE: return "nope";
    case VibrationKind::CANCEL: return "cancel";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

void Vibration::Init() {
  // With no engine the flag is not set, and Note reports the error.
  if (VibrationRecord* r = Current()) r->initialized = true;
  Note(VibrationKind::INIT, 0);
}

bool Vibration::IsInitialized() {
  VibrationRecord* r = Current();
  return r && r->initialized;
}

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) {
    Log::Warning("Vibration: " + std::to_string(milliseconds) + " ms asks for no buzz; ignored");
    return;
  }
  // A request for 8000 ms is recorded as 5000.
  Note(VibrationKind::VIBRATE, std::min(milliseconds, MAX_MILLISECONDS));
}

void Vibration::VibratePop() { Note(VibrationKind::POP, POP_MILLISECONDS); }
void Vibration::VibratePeek() { Note(VibrationKind::PEEK, PEEK_MILLISECONDS); }
void Vibration::VibrateNope() { Note(VibrationKind::NOPE, NOPE_MILLISECONDS); }
void Vibration::Cancel() { Note(VibrationKind::CANCEL, 0); }

bool Vibration::IsEnabled() {
  VibrationRecord* r = Current();
  // No engine counts as enabled, the same as a fresh record, whereas IsInitialized answers false
  // in that case.
  return !r || r->enabled;
}

void Vibration::SetEnabled(bool on) {
  if (VibrationRecord* r = Current()) r->enabled = on;
}

const std::deque<VibrationEvent>& Vibration::Entries() {
  // Gives the returned reference an empty list that outlives the call when there is no record.
  static const std::deque<VibrationEvent> none;
  VibrationRecord* r = Current();
  return r ? r->Entries() : none;
}

size_t Vibration::Count(VibrationKind kind) {
  VibrationRecord* r = Current();
  return r ? r->Count([&](const VibrationEvent& e) { return e.kind == kind; }) : 0;
}

size_t Vibration::Buzzes() {
  VibrationRecord* r = Current();
  return r ? r->Count([](const VibrationEvent& e) { return e.delivered && IsBuzz(e.kind); }) : 0;
}

void Vibration::Clear() {
  if (VibrationRecord* r = Current()) r->Clear();
}

int Vibration::Subscribe(Listener listener) {
  VibrationRecord* r = Current();
  if (!r) {
    Log::Error("Vibration: no engine to subscribe to");
    // The listener is dropped here, and 0 is returned in place of a handle.
    return 0;
  }
  return r->Subscribe(std::move(listener));
}

void Vibration::Unsubscribe(int handle) {
  if (VibrationRecord* r = Current()) r->Unsubscribe(handle);
}

void Handheld::Vibrate() { Note(VibrationKind::VIBRATE, Vibration::DEFAULT_MILLISECONDS); }

}  // namespace sph
