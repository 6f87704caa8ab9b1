#pragma once
// Routines that wait: C++20 coroutines started on a component, which owns
// them. A routine reads like the steps it performs:
//
//   sph::Routine Blink(Image* img) {
//     co_await sph::WaitSeconds(0.1);   // game time (frozen by a time scale of 0)
//     img->color = grey;
//     co_await sph::WaitRealSeconds(1); // real time, ignores the time scale
//     co_await sph::NextFrame();
//   }
//   component->StartCoroutine(Blink(img));
//
// Starting runs the body at once up to its first wait. A wait never ends in
// the frame that began it. When the owner's object is deactivated or
// destroyed, or StopCoroutine is called, the coroutine frame is destroyed, so
// the body never runs again. `co_await OtherRoutine()` runs a nested routine
// to its end before going on.
#include "platform/Coroutine.h"
#include <cstdint>
#include <functional>

namespace sph {

class Routine {
 public:
  enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, Child };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0.0;    // seconds of game or real time
    uint64_t frame = 0;    // frame in which the wait began
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;  // owned while kind == Child

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  // Advances a routine tree by one scheduler visit; true once it has ended.
  static bool Step(Handle h);

 private:
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame, from the frame after the wait began.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Identifies a started routine, for StopCoroutine. 0 names none.
using RoutineId = uint64_t;

}  // namespace sph
