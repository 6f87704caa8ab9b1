/*
 * Checks one run in a fixed order, settling first, then gold, level and the next run, and returns
 * the first mismatch, so a later one stays unreported until the earlier is gone.
 */
#include "app/FaultSweepOracle.h"

namespace sph_app {

std::string JudgeSweepRun(const SweepEnds& ends, const SweepObservation& seen) {
  if (!seen.settled) return "the flow reached none of its ends (stuck on " + seen.screen + ")";
  const bool rewarded = seen.rewardsEarned > 0;
  const std::string end = rewarded ? "the rewarded end" : "an end without reward";
  const int gold = rewarded ? ends.goldIfRewarded : ends.goldOtherwise;
  // Going from 100 to 150 gold with one reward earned gives 50, which passes only if
  // goldIfRewarded is exactly 50.
  const int paid = seen.goldAfter - seen.goldBefore;
  if (paid != gold)
    return end + " paid " + std::to_string(paid) + " gold, not " + std::to_string(gold) + " (" +
           std::to_string(seen.rewardsEarned) + " rewards earned)";
  const int levels = rewarded ? ends.levelIfRewarded : ends.levelOtherwise;
  if (seen.levelAfter - seen.levelBefore != levels)
    return end + " moved the level from " + std::to_string(seen.levelBefore) + " to " +
           std::to_string(seen.levelAfter) + ", not by " + std::to_string(levels);
  if (!seen.nextRun) return "the player cannot go on after the flow: " + seen.nextRunProblem;
  return {};
}

}  // namespace sph_app
