#pragma once
// Writes one development log line per trigger contact of the ball it sits
// on, naming what was hit; it changes nothing.
#include "platform/Component.h"

class SecondPlayerBall : public sph::Component {
 public:
  void OnTriggerEnter(sph::GameObject& other) override;
};
