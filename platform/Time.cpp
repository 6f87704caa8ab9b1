/*
 * Answers clock queries from the current engine's TimeState, which is looked up on each call, so
 * no clock value is stored here. With no engine, times and the frame count read as zero, the fixed
 * step as 0.02 and the time scale as 1, and the setters do nothing.
 */
#include "platform/Time.h"

#include <algorithm>

#include "platform/Engine.h"

namespace sph {

TimeState* Time::State() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->Clock() : nullptr;
}

float Time::deltaTime() {
  TimeState* s = State();
  if (!s) return 0.0f;
  return s->inFixedTimeStep ? s->fixedDeltaTime : s->deltaTime;
}
float Time::unscaledDeltaTime() { return State() ? State()->unscaledDeltaTime : 0.0f; }
float Time::fixedDeltaTime() { return State() ? State()->fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
  // A zero or negative step is ignored and the old one stays, unlike a negative time scale, which
  // becomes 0.
  if (State() && seconds > 0.0f) State()->fixedDeltaTime = seconds;
}
float Time::timeScale() { return State() ? State()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (State()) State()->timeScale = std::max(0.0f, scale);
}
double Time::time() { return State() ? State()->time : 0.0; }
double Time::unscaledTime() { return State() ? State()->unscaledTime : 0.0; }
double Time::realtimeSinceStartup() { return State() ? State()->realtimeSinceStartup : 0.0; }
double Time::fixedTime() { return State() ? State()->fixedTime : 0.0; }
uint64_t Time::frameCount() { return State() ? State()->frameCount : 0; }
bool Time::inFixedTimeStep() { return State() && State()->inFixedTimeStep; }

}  // namespace sph
