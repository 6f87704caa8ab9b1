#pragma once
// A revive point on the course: invisible, it remembers that the player's
// ball has passed it.
#include "platform/Component.h"

class ResLive : public sph::Component {
 public:
  bool flag = false;  // the ball has passed this point

  void Start() override;
  void OnTriggerEnter(sph::GameObject& other) override;
};
