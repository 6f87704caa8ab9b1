/*
 * Reapplies the slow scale each frame from the saved step, so a step of 0.02 s stays at 0.004 s.
 */
#include "runner/DebugSlow.h"

#include "platform/Time.h"

void DebugSlow::Start() { fixedDeltaTime = sph::Time::fixedDeltaTime(); }

void DebugSlow::Update() {
  sph::Time::SetTimeScale(SLOW_SCALE);
  sph::Time::SetFixedDeltaTime(fixedDeltaTime * sph::Time::timeScale());
}
