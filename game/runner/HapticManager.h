#pragma once
// The vibration switch of the game ("vibrate", off unless the player turned
// it on) in front of the phone's vibration facility.
#include "platform/Component.h"
#include "platform/Object.h"

class HapticManager : public sph::Component {
 public:
  static inline sph::Ref<HapticManager> Instance;

  bool vibrateOn = false;

  void Awake() override;
  // Re-reads the switch; sets the facility up when it is on.
  void Init();
  // One short vibration ("pop") when the switch is on.
  void PlayOnce();
};
