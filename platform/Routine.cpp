/*
 * Runs coroutines that wait. Each await_suspend records in the promise what the coroutine waits
 * for and the frame in which the wait began; Step later tests that record and resumes the body
 * once it is met. A nested routine hangs off its parent's promise, so Step goes down the chain and
 * advances the innermost one first.
 */
#include "platform/Routine.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"

namespace sph {

// The exception is swallowed here, so a parent awaiting a routine that threw goes on as if it had
// finished.
void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame loop goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this test a self-move would destroy the very routine it should keep.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  // The child is still at its initial suspend, so this runs it up to its first wait or its end.
  child.resume();
  if (child.done()) {
    child.destroy();
    child = {};
    return false;  // nested routine finished without waiting: go on at once
  }
  auto& p = parent.promise();
  p.kind = WaitKind::Child;
  p.child = child;
  child = {};
  return true;
}

namespace {

bool WaitElapsed(const Routine::promise_type& p) {
  uint64_t frame = Time::frameCount();
  switch (p.kind) {
    case Routine::WaitKind::None: return true;
    // The comparison is strict: a wait begun in frame 10 can end in frame 11 at the earliest,
    // however often Step is called in frame 10.
    case Routine::WaitKind::NextFrame: return frame > p.frame;
    case Routine::WaitKind::GameSeconds: return frame > p.frame && Time::time() >= p.until;
    case Routine::WaitKind::RealSeconds: return frame > p.frame && Time::realtimeSinceStartup() >= p.until;
    case Routine::WaitKind::Until: return frame > p.frame && (!p.predicate || p.predicate());
    case Routine::WaitKind::Child: return false;
  }
  return true;
}

}  // namespace

bool Routine::Step(Handle h) {
  auto& p = h.promise();
  if (p.kind == WaitKind::Child) {
    if (!Step(p.child)) return false;
    // The parent goes on in the same visit in which its child ends, so nesting costs no extra
    // frame.
    p.child.destroy();
    p.child = {};
  } else if (!WaitElapsed(p)) {
    return false;
  }
  // The old wait is cleared before resuming because the body may record its next one during
  // resume; clearing afterwards would erase it.
  p.kind = WaitKind::None;
  p.predicate = nullptr;
  h.resume();
  return h.done();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = Routine::WaitKind::GameSeconds;
  p.until = Time::time() + seconds;
  p.frame = Time::frameCount();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = Routine::WaitKind::RealSeconds;
  p.until = Time::realtimeSinceStartup() + seconds;
  p.frame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = Routine::WaitKind::NextFrame;
  p.frame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = Routine::WaitKind::Until;
  p.predicate = predicate;
  p.frame = Time::frameCount();
}

}  // namespace sph
