#pragma once
// The quit popup's reward-ad state, as far as the runner's ad policy needs it
// (GameAd::ShowNoStartRewardedAd writes `notStartEnum`). The popup's pages,
// buttons and the rest of its flow are still to come with the quit popup
// itself; until then this is only its published instance and that state.
#include "core/Constants.h"
#include "platform/Component.h"
#include "platform/Object.h"

class PopupApplicationQuit : public sph::Component {
 public:
  static inline sph::Ref<PopupApplicationQuit> Instance;

  // Where the popup's "watch an ad before you go" offer stands.
  NOTSTARTENUM notStartEnum = NOTSTARTENUM::NO;

  void Awake() override { Instance = this; }
};
