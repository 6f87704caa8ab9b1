/*
 * Pins the verdicts of JudgeSweepRun and the case texts ParseSweepCase accepts. The verdict tests
 * build an observation with Ended, spoil it where a failure is wanted, and compare the whole
 * returned string, empty meaning a pass. Rewording a message in the oracle therefore breaks these
 * tests.
 */
#include "app/FaultSweepOracle.h"

#include <gtest/gtest.h>

#include "app/FaultSweepCase.h"

namespace sph_app {
namespace {

// Triple gold after a win with 80 gold: 240 with the ad watched, else 80,
// and either way one level on.
constexpr SweepEnds TRIPLE{240, 80, 1, 1};

// A settled flow the player can leave, starting from 500 gold and level 4: Ended(240, 1) ends at
// 740 gold and level 5.
SweepObservation Ended(int paid, int rewards, int levels = 1) {
  SweepObservation s;
  s.settled = true;
  s.goldBefore = 500;
  s.goldAfter = 500 + paid;
  s.levelBefore = 4;
  s.levelAfter = 4 + levels;
  s.rewardsEarned = rewards;
  s.nextRun = true;
  return s;
}

TEST(FaultSweepOracleTest, AFlowThatEndsPaysWhatItsEndPays) {
  EXPECT_EQ(JudgeSweepRun(TRIPLE, Ended(240, 1)), "");
  EXPECT_EQ(JudgeSweepRun(TRIPLE, Ended(80, 0)), "");
  // A retry whose second ad was watched is still the rewarded end.
  EXPECT_EQ(JudgeSweepRun(TRIPLE, Ended(240, 2)), "");
}

TEST(FaultSweepOracleTest, AFlowThatHangsFailsNamingTheScreen) {
  // Gold and level are wrong for either end too, yet the hang must be the verdict reported.
  SweepObservation s = Ended(0, 0, 0);
  s.settled = false;
  s.screen = "PopupGameEndConfirmPanel, fullLoading";
  EXPECT_EQ(JudgeSweepRun(TRIPLE, s), "the flow reached none of its ends (stuck on PopupGameEndConfirmPanel, fullLoading)");
}

TEST(FaultSweepOracleTest, WrongGoldOrLevelFails) {
  struct Case {
    int paid, rewards, levels;
    const char* verdict;
  };
  // The reward count picks the sum expected, so 80 gold fails with one reward though it is right
  // with none. The last row pays correctly, leaving only the level to fail.
  const Case cases[] = {
      {80, 1, 1, "the rewarded end paid 80 gold, not 240 (1 rewards earned)"},
      {240, 0, 1, "an end without reward paid 240 gold, not 80 (0 rewards earned)"},
      {320, 1, 1, "the rewarded end paid 320 gold, not 240 (1 rewards earned)"},  // paid twice
      {80, 0, 0, "an end without reward moved the level from 4 to 4, not by 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeSweepRun(TRIPLE, Ended(c.paid, c.rewards, c.levels)), c.verdict);
}

TEST(FaultSweepOracleTest, AnEndThePlayerCannotLeaveFails) {
  SweepObservation s = Ended(80, 0);
  s.nextRun = false;
  s.nextRunProblem = "tap PlayPanel: the control is not interactable";
  EXPECT_EQ(JudgeSweepRun(TRIPLE, s), "the player cannot go on after the flow: tap PlayPanel: the control is not interactable");
}

TEST(FaultSweepOracleTest, CasesNameAFlowAFaultAndAFrame) {
  SweepCaseId caseId;
  std::string error;
  ASSERT_TRUE(ParseSweepCase("skip/net/42", caseId, error)) << error;
  EXPECT_EQ(caseId.flow, "skip");
  EXPECT_EQ(caseId.fault, "net");
  EXPECT_EQ(caseId.frame, 42);
  ASSERT_TRUE(ParseSweepCase("quit/none", caseId, error)) << error;
  EXPECT_EQ(caseId.fault, "none");
  // A fault other than none needs a frame: skip/net is refused while quit/none passes above. A
  // negative or non-numeric frame is refused too.
  for (const char* bad : {"nosuch/net/1", "skip/nosuch/1", "skip/net", "skip/net/-1", "skip/net/x"})
    EXPECT_FALSE(ParseSweepCase(bad, caseId, error)) << bad;
}

}  // namespace
}  // namespace sph_app
