/*
 * Adds up game time and asks about the network only once CHECK_PERIOD is exceeded, which spares a
 * query on every frame.
 */
#include "screens/PageDialogOldWifi.h"

#include "platform/Time.h"
#include "screens/UIUtil.h"

void PageDialogOldWifi::Update() {
  step += sph::Time::deltaTime();
  if (step <= CHECK_PERIOD) return;
  step = 0.0f;
  if (UIUtil::IsNetworkReachable()) UIUtil::Hide(gameObject());
}
