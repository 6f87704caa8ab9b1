#pragma once
// The fault sweep's verdict on one run: did the flow reach one of its ends
// once the fault had cleared, did the gold and the level change by exactly
// what that end pays, and can the player go on to the next run.
#include <string>

namespace sph_app {

// What the ends of one flow pay: which end was reached is told by whether a
// rewarded ad of the flow's own slot was watched to its end.
struct SweepEnds {
  int goldIfRewarded = 0;   // gold the flow pays in all when its reward was earned
  int goldOtherwise = 0;    // … when it was not (declined, failed, timed out)
  int levelIfRewarded = 0;  // levels the flow advances when the reward was earned
  int levelOtherwise = 0;
};

// What one run saw, read by the run itself (FaultSweepCase).
struct SweepObservation {
  bool settled = false;        // one of the flow's ends was on screen within the bound
  std::string screen;          // when not settled: what was on screen at the bound
  double secondsToSettle = 0;  // game-loop seconds from the fault clearing to the end
  int goldBefore = 0;          // "GOLD" at the tap that started the flow
  int goldAfter = 0;           // … at the end, after the player's last answer
  int levelBefore = 0;         // "LEVEL" likewise
  int levelAfter = 0;
  int rewardsEarned = 0;       // rewarded ads of the flow's slot watched to the end
  bool nextRun = false;        // the player could start the next run (or go on) afterwards
  std::string nextRunProblem;  // why not
};

// Empty when the run passes, else one line naming the first fault found.
std::string JudgeSweepRun(const SweepEnds& ends, const SweepObservation& seen);

}  // namespace sph_app
