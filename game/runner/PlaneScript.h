#pragma once
// The water plane's trigger: a player's ball (layer 8) or a roadside ball
// (layer 6) falling in splashes audibly, unless it is a roadside ball no
// camera sees.
#include "platform/Component.h"

class PlaneScript : public sph::Component {
 public:
  void OnTriggerEnter(sph::GameObject& other) override;
};
