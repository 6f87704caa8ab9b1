#pragma once
// The contact logic of one of the player's 11 balls (only the shown one ever
// touches anything). Triggers: obstacles cost a value or end the run, the
// finish line starts the run-out, water ends the run, and after the finish
// line the cube of the ball's own value wins the level. Solid contacts: a
// roadside ball of the same value is absorbed (the ball rises one value), any
// other roadside ball is knocked away, and a finish stair part throws the
// ball up. The player's `flag` lets only one ball change run at a time.
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace sph
class ObjectPooler;

class PlayerChild : public sph::Component {
 public:
  // Tags and names the rules react to.
  static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
  static constexpr std::string_view FINISH_LINE_TAG = "FinishLine";
  static constexpr std::string_view WATER_TAG = "Water2";
  static constexpr std::string_view FINISH_STAIR_TAG = "FinishStair";
  static constexpr std::string_view ROLL_STONE_NAME = "RollStone";
  static constexpr std::string_view UNTAGGED = "Untagged";
  // Absorb move of a merge: speed and seconds (see Move).
  static constexpr float MERGE_SPEED = 2.0f;
  static constexpr float MERGE_SECONDS = 0.1f;
  // Finish-line glide to the line's marker: speed and seconds.
  static constexpr float GLIDE_SPEED = 1.0f;
  static constexpr float GLIDE_SECONDS = 0.4f;
  // Speed (units per second) and spin factor from the finish line on, and on
  // reaching 2048.
  static constexpr float FINISH_SPEED = 15.0f;
  static constexpr float TOP_SPIN = 35.0f;
  static constexpr float FINISH_SPIN = 25.0f;
  // Stair throw: impulse straight up of lift × 3 × speed (newton-seconds).
  static constexpr float STAIR_LIFT_BIG = 220.0f;  // balls 1024 and 2048
  static constexpr float STAIR_LIFT = 180.0f;
  // A knocked roadside ball gets (its offset from the ball) × distance ×
  // speed × this factor as its velocity.
  static constexpr float KNOCK_FACTOR = 0.5f;
  // Impulse on a piece broken off by an obstacle, along its right axis.
  static constexpr float PIECE_IMPULSE = 5.0f;
  // Seconds the broken-off piece stays before it is hidden and reported.
  static constexpr float PIECE_SECONDS = 2.0f;
  // Burst scale relative to the ball's, and the win pose (degrees about x).
  static constexpr float COLLIDER_PARTICLE_SCALE = 0.324f;
  static constexpr float WIN_PITCH = 35.0f;

  sph::Ref<ObjectPooler> OP;
  sph::Ref<sph::Rigidbody> _rb;
  sph::Ref<sph::AudioSource> obstacleAudio;
  sph::Ref<sph::AudioSource> upgradeAudio;
  sph::Ref<sph::AudioSource> hitAudio;
  sph::Ref<sph::ParticleSystem> waterParticle;  // may be absent
  sph::Ref<sph::ParticleSystem> colliderParticle;
  sph::Ref<sph::GameObject> colliderParticleGameObject;

  void Awake() override;
  void OnTriggerEnter(sph::GameObject& other) override;
  void OnCollisionEnter(const sph::Collision& collision) override;

  // The timed obstacle reaction: a value lost (a piece of the smaller value
  // flies off) or, for ball 2 and for a rolling stone, the run lost.
  sph::Routine downBall(sph::Ref<sph::GameObject> other);

 private:
  void FinishView();
  // Starts a routine on the player object, which outlives the ball being
  // hidden in the middle of it; on this ball when there is no player.
  void StartOnPlayer(sph::Routine routine);
  void OnFinishLine(sph::GameObject& line);
  void OnWater();
  void OnFinishCube(sph::GameObject& cube);
  void Absorb(sph::GameObject& other);
  void Knock(sph::GameObject& other);
};
