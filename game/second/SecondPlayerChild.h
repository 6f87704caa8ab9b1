#pragma once
// Sits on each of the second scene's value balls (only the shown one ever
// touches anything) and carries out its contacts, as the controller's state
// allows: obstacles cost a value, kill objects and water fail the run, the
// finish line starts the ending, same-value roadside balls merge in, others
// are knocked away, the stair throws the ball up and the own-value block
// stops it.
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class SecondPlayerChild : public sph::Component {
 public:
  static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
  static constexpr std::string_view KILL_TAG = "Kill";
  static constexpr std::string_view FINISH_LINE_TAG = "FinishLine";
  static constexpr std::string_view FINISH_STAIR_TAG = "FinishStair";
  static constexpr std::string_view WATER_TAG = "Water2";
  static constexpr std::string_view UNTAGGED = "Untagged";
  static constexpr std::string_view LAST_VALUE = "2048";
  static constexpr float MERGE_SPEED = 2.0f;
  static constexpr float MERGE_SECONDS = 0.05f;
  static constexpr float KNOCK_FACTOR = 5.0f;    // impulse = offset × this
  static constexpr float PIECE_IMPULSE = 1.0f;   // on the broken-off piece, against its right axis

  void OnTriggerEnter(sph::GameObject& other) override;
  void OnCollisionEnter(const sph::Collision& collision) override;

  // An obstacle costs a value; ball 2 fails the run while playing and
  // otherwise leaves the player's flag set, so later obstacles are ignored.
  void StepDown();

 private:
  void Merge(sph::GameObject& other);
  void Knock(sph::GameObject& other);
  void Water(sph::GameObject& water);
};
