#pragma once
// A reward popup shown by scene bindings; see CallbackPopup.
#include "platform/Object.h"
#include "screens/CallbackPopup.h"

class PopupReward : public CallbackPopup {
 public:
  static inline sph::Ref<PopupReward> Instance;
  void Awake() override { Instance = this; }
};
