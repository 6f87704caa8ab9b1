#include "core/CoroutineUtil.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace {

// A NaN wait would compare false against the clock for ever; treat it as none.
double Seconds(float s) { return std::isnan(s) ? 0.0 : static_cast<double>(s); }

// A missing action is a caller's bug: say so once, then let the routine run
// its timing without calling anything instead of crashing the frame.
void CheckAction(const CoroutineUtil::Action& action, const char* operation) {
  if (!action) sph::Log::Error(std::string("CoroutineUtil.") + operation + ": no action given; nothing will be called");
}

}  // namespace

sph::Routine CoroutineUtil::InvokeDo(Action action) {
  CheckAction(action, "InvokeDo");
  if (action) action();
  co_await sph::NextFrame();
}

sph::Routine CoroutineUtil::DelayToInvokeDo(Action action, float time) {
  CheckAction(action, "DelayToInvokeDo");
  co_await sph::WaitSeconds(Seconds(time));
  if (action) action();
  co_await sph::NextFrame();
}

sph::Routine CoroutineUtil::WaitForSecondsRealtime(float duration, Action action) {
  CheckAction(action, "WaitForSecondsRealtime");
  co_await sph::WaitRealSeconds(Seconds(duration));
  if (action) action();
  co_await sph::NextFrame();
}

sph::Routine CoroutineUtil::WaitForSeconds(float duration, Action action) {
  co_await sph::WaitSeconds(Seconds(duration));
  if (action) action();
}
