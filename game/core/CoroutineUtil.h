#pragma once
// Deferred actions: routines that call a parameterless action later. Each
// operation only builds the routine; the caller starts it on one of its own
// components (`StartCoroutine(CoroutineUtil::DelayToInvokeDo(...))`), which
// then owns it. Deactivating or destroying that component's object before the
// wait has elapsed means the action is never called, so a screen that hides
// itself cancels the steps it started on itself.
//
// Timing: the start call runs the routine up to its first wait; a wait never
// ends in the frame that started it. Game-time waits freeze while the time
// scale is 0; real-time waits do not.
#include <functional>

#include "platform/Routine.h"

class CoroutineUtil {
 public:
  using Action = std::function<void()>;

  // Calls `action` before the start call returns, lasts one more frame, ends.
  static sph::Routine InvokeDo(Action action);
  // After `time` seconds of game time calls `action`, lasts one more frame, ends.
  static sph::Routine DelayToInvokeDo(Action action, float time);
  // After `duration` seconds of real time calls `action`, lasts one more frame, ends.
  static sph::Routine WaitForSecondsRealtime(float duration, Action action);
  // After `duration` seconds of game time calls `action` if one was given, and ends.
  static sph::Routine WaitForSeconds(float duration, Action action = nullptr);
};
