#pragma once
// The quit popup's success popup ("You got 1000 coins"); see CallbackPopup.
#include "platform/Object.h"
#include "screens/CallbackPopup.h"

class PopupApplicationQuitSuccess : public CallbackPopup {
 public:
  static inline sph::Ref<PopupApplicationQuitSuccess> Instance;
  void Awake() override { Instance = this; }
};
