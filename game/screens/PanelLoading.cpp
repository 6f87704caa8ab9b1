/*
 * Advances two independent timers each frame, one for the dots and one for the check. The check's
 * timer restarts before the handler runs.
 */
#include "screens/PanelLoading.h"

#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "screens/LoadingDots.h"

void PanelLoading::Awake() {
  Instance = this;
  txt = LoadingDots::FindLabel(gameObject());
  current = 0;
}

void PanelLoading::Update() {
  const float dt = sph::Time::deltaTime();
  if (LoadingDots::Advance(dt, step, current, limitMax) && txt) txt->text = LoadingDots::counterDot(current);
  stepByCheck += dt;
  if (stepByCheck > checkStep && checkoutHandler) {
    stepByCheck = 0.0f;
    // Called through a copy, so the handler may replace `checkoutHandler` while it runs.
    auto handler = checkoutHandler;
    handler(seed);
  }
}
