#pragma once
// A roadside number ball of the second scene (layer "Enemy", its value as
// tag). Two free balls of one value that meet become one ball of the next
// value, popped out of the pool; a ball that rolls into water sinks, bobbing
// ten half-cycles, and vanishes.
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class SecondEnemy : public sph::Component {
 public:
  static constexpr std::string_view LAST_VALUE = "2048";
  static constexpr std::string_view WATER_TAG = "Water2";
  static constexpr float SINK_DEPTH = 1.0f;  // units
  static constexpr float SINK_SECONDS = 1.0f;
  static constexpr int SINK_HALF_CYCLES = 10;

  int nextTag = 0;  // twice the ball's value, set at start
  bool hasCollided = false;

  void Start() override;
  void OnCollisionEnter(const sph::Collision& collision) override;
  void OnTriggerEnter(sph::GameObject& other) override;

  // The ball of the next value, shown at this ball's pose and pushed away
  // from the world origin; null when the pool has none to give.
  sph::GameObject* GetEnemyBallUp();

 private:
  void Contact(sph::GameObject& other);
  void Sink();
};
