#pragma once
// The contact rules of one of the follow player's value balls (only the
// shown one touches anything). Solid contacts: a same-value roadside ball is
// merged (the ball rises one value), another roadside ball is knocked away,
// the stair's floor throws the ball up. Triggers: an obstacle costs a value
// or ends the run, the finish line starts the run-out, a stair block of the
// ball's own value ends it, water sinks the ball and fails the run.
#include <string_view>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class Rigidbody;
}  // namespace sph

class FollowPlayerChild : public sph::Component {
 public:
  static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
  static constexpr std::string_view FINISH_LINE_TAG = "FinishLine";
  static constexpr std::string_view FINISH_STAIR_TAG = "FinishStair";
  static constexpr std::string_view WATER_TAG = "Water2";
  static constexpr std::string_view ROLL_STONE_NAME = "RollStone";
  static constexpr std::string_view UNTAGGED = "Untagged";
  static constexpr std::string_view LAST_VALUE = "2048";
  static constexpr float MASS = 10.0f;
  static constexpr float TOP_SPEED = 20.0f;       // follower speed and spin once the ball is 2048
  static constexpr float STAIR_THROW = 100.0f;    // upward impulse on the stair, newton-seconds
  static constexpr float STAIR_BOUNCE = 30.0f;    // … and anywhere else
  static constexpr float PIECE_IMPULSE = 5.0f;    // the split-off ball, along its right axis
  static constexpr float FINISH_SPIN_BOOST = 10.0f;
  static constexpr float FINISH_GLIDE_SECONDS = 1.0f;
  static constexpr float WATER_SINK = 1.0f;       // scene units the ball drops into water
  static constexpr float WATER_BOB = 0.5f;        // scene units of each bob
  static constexpr float WATER_BOB_SECONDS = 1.5f;
  static constexpr float WIN_TURN_SECONDS = 1.5f;

  sph::Ref<sph::Rigidbody> rb;

  void Start() override;
  void OnCollisionEnter(const sph::Collision& collision) override;
  void OnTriggerEnter(sph::GameObject& other) override;

  // The obstacle reaction: one value lost (a ball of the lower value splits
  // off), or the run failed for a 2 ball and for rolling stones and "Obs".
  sph::Routine Downgrade(sph::Ref<sph::GameObject> obstacle);

 private:
  void Merge(sph::GameObject& other);
  void Knock(sph::GameObject& other);
  void StairFloor();
  void Water();
  void FinishLine(sph::GameObject& line);
  void StairBlock(sph::GameObject& block);
};
