#pragma once
// The loading page of the ad flows: polls the caller once a second while
// shown and hides itself after `timeout` seconds. Each hide of the page that
// did not go through HideLoading() runs `timeoutCallback` (a time-out, or a
// hide by any other code). Only a hide of the page's own object counts:
// destroying the page, or hiding a parent, calls nothing. Until it is armed by
// ShowLoading the page has nothing to report.
#include <functional>

#include "platform/Component.h"

class PageLoading : public sph::Component {
 public:
  float timeout = 0.0f;  // seconds of game time
  std::function<void()> callback;
  std::function<void()> timeoutCallback;
  float step = 0.0f;     // seconds shown since armed
  bool isDone = true;    // disarmed: a hide runs no time-out
  float sec = 0.0f;      // seconds since the last poll
  float secLimit = 1.0f; // seconds between polls

  // Arms the page; the caller shows its object.
  void ShowLoading(std::function<void()> poll, std::function<void()> onTimeout, float timeoutSeconds);
  // Disarms the page and hides it; no time-out callback runs.
  void HideLoading();

  void Update() override;
  void OnDisable() override;
};
