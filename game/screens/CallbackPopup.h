#pragma once
// A small popup with a close and a resume button, each running the caller's
// callback when one is set: close hides the popup first.
#include <functional>

#include "platform/Component.h"

class CallbackPopup : public sph::Component {
 public:
  std::function<void()> resumeCallback;
  std::function<void()> closedCallback;

  void CloseBtn();
  void ResumeBtn();
};
