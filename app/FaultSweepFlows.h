#pragma once
// The fault sweep's material: every ad-gated flow of the game (how to get
// there, the tap that starts it, how its player answers, what its ends look
// like and pay) and every fault it is put under.
#include <string>
#include <utility>
#include <vector>

#include "app/FaultSweepOracle.h"

namespace sph_app {

// A control the flow's player taps once it has been tappable for a moment.
// With `no` set it is a question: `yes` the first few times, then `no`, so a
// player who keeps meeting the same failure gives up.
struct SweepAnswer {
  std::string yes;
  std::string no;
};

// One end of a flow as it shows on screen, and what proves that the player
// can go on from it (script lines; empty when the end leaves the game).
struct SweepEnd {
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  std::vector<std::pair<std::string, std::string>> texts;  // control path, text it shows
  std::vector<std::string> next;
};

struct SweepFlow {
  std::string name;
  std::string args;                  // the game's command line, as a script's "# sphaera:" line
  std::vector<std::string> prefix;   // script lines up to the flow; "home" reaches the scene's home page
  std::vector<std::string> start;    // the lines that start the flow (the fault frames count from their end)
  std::string slot;                  // placement of the rewarded ad whose reward decides the end
  SweepEnds pays;
  std::vector<SweepAnswer> answers;  // in order of preference
  std::vector<SweepEnd> ends;        // any one of them ends the flow
};

struct SweepFault {
  std::string name;
  std::string inject;  // a script line
  std::string clear;   // … and the one that takes it away again
  double seconds = 0;  // how long it lasts
};

const std::vector<SweepFlow>& SweepFlows();
const std::vector<SweepFault>& SweepFaults();
const SweepFlow* FindSweepFlow(const std::string& name);
const SweepFault* FindSweepFault(const std::string& name);

}  // namespace sph_app
