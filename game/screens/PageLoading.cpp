/*
 * Runs two clocks on the same frame time: `sec` starts over at each poll, while `step` runs on to
 * the time-out. The time-out itself only hides the object; the callback is run from OnDisable.
 */
#include "screens/PageLoading.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "screens/UIUtil.h"

void PageLoading::ShowLoading(std::function<void()> poll, std::function<void()> onTimeout, float timeoutSeconds) {
  isDone = false;
  step = 0.0f;
  sec = 0.0f;
  secLimit = 1.0f;
  callback = std::move(poll);
  timeoutCallback = std::move(onTimeout);
  timeout = timeoutSeconds;
}

void PageLoading::HideLoading() {
  // Set before the hide, because OnDisable reads it to tell this hide from a time-out.
  isDone = true;
  UIUtil::Hide(gameObject());
}

void PageLoading::Update() {
  const float dt = sph::Time::deltaTime();
  sec += dt;
  if (sec > secLimit) {
    sec = 0.0f;
    if (auto poll = callback) poll();
  }
  step += dt;
  if (step > timeout) UIUtil::Hide(gameObject());
}

void PageLoading::OnDisable() {
  if (gameObject()->activeSelf() || isDone) return;
  if (auto cb = timeoutCallback) cb();
}
