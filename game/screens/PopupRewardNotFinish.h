#pragma once
// A popup for a reward ad that was not watched to the end: closing it
// restarts the game music and restarts the level as after a finished ad.
#include <functional>

#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

class PopupRewardNotFinish : public sph::Component {
 public:
  static inline sph::Ref<PopupRewardNotFinish> Instance;

  std::function<void()> resumeCallback;
  std::function<void()> closedCallback;
  NOTFINISHENUM notFinishEnum = NOTFINISHENUM::NO;
  float waitLoading = 0.0f;          // seconds
  float waitLoadingTimeout = 30.0f;  // seconds

  void Awake() override { Instance = this; }
  void Start() override;
  void CloseBtn();
  void ResumeBtn() {}
};
