#pragma once
// The trigger that releases a rolling stone: the first player ball to enter
// it pushes the stone toward the oncoming ball. Invisible in play.
#include "platform/Component.h"
#include "platform/Object.h"

class NewRoadManager : public sph::Component {
 public:
  // Impulse given to the stone, in newton-seconds along −z.
  static constexpr float ROLL_IMPULSE = 10.0f;

  bool flag = false;                // the stone has been released
  sph::Ref<sph::GameObject> roll;   // the stone it releases

  void Start() override;
  void OnTriggerEnter(sph::GameObject& other) override;
};
