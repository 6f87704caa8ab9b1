#pragma once
// The two timed moves that animate a merge and the finish-line glide. Each is
// a routine: start it on a component that outlives the balls it moves (the
// player object for the player's merges), e.g.
//   player->StartCoroutine(Move::MoveToTarget(other, ball, 2, 0.1f, true));
// The first step runs at once; after that one step per frame until `time`
// seconds of game time have been stepped. Every step first checks that both
// objects still exist and ends quietly when one has gone.
#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Move {
 public:
  // Seconds over which a move's interpolation runs from 0 to 1 at speed 1.
  static constexpr float STEP_SECONDS = 0.3f;
  // Spin of a pulled roadside ball, degrees per second about its x axis.
  static constexpr float PULL_SPIN_DEGREES_PER_SECOND = 17500.0f;
  // Local scale an absorbed object shrinks to.
  static constexpr float ABSORBED_SCALE = 0.1f;

  // Target on the layer "Enemy" (pull): the target is drawn from where it
  // stood toward the follower and spun. Otherwise the follower moves from
  // where it stood toward the target; with isPlayer (it is being absorbed)
  // it also shrinks to 0.1, else (the finish glide) it keeps its size. At the
  // end, with isPlayer, the player's ball (the target) is swapped for the next
  // value's ball: the player's `childBallID` becomes the target's child index
  // + 1, the next ball takes the target's place, both moved objects are
  // hidden and the player's `flag` is cleared. A target on "Enemy" is then
  // hidden. One more frame passes before the routine ends.
  static sph::Routine MoveToTarget(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target,
                                   float speed, float time, bool isPlayer);

  // Two roadside balls becoming one: the follower moves toward the target;
  // at the end, with isPlayer, both are hidden and `nextBall` (the ball of
  // the next value, already placed at the target) is shown, ready to merge
  // again.
  static sph::Routine MoveToTarget1(sph::Ref<sph::GameObject> follower, sph::Ref<sph::GameObject> target,
                                    float speed, float time, bool isPlayer, sph::Ref<sph::GameObject> nextBall);

 private:
  // The swap that ends the player's merge.
  static void SwapPlayerBall(sph::GameObject& follower, sph::GameObject& target);
};
