#pragma once
// The fault sweep: every ad-gated flow (FaultSweepFlows) under every fault,
// the fault injected at every K-th frame from the tap that starts the flow to
// a few seconds past its end (as its run without a fault measures it). Each
// run is a process of its own (this binary with --sweep-case), run N at a
// time. Prints the matrix of flow × fault (passed/runs) and, for each failing
// cell, its first failing run, written as a scenario script that plays it
// again (OUT/FLOW-FAULT.scn).
//
//   sphaera --sweep [--every K] [--flows a,b] [--faults x,y] [--jobs N] [--out DIR]
#include <string>
#include <vector>

namespace sph_app {

struct SweepOptions {
  int every = 1;                    // inject at every K-th frame
  std::vector<std::string> flows;   // empty: every flow
  std::vector<std::string> faults;  // empty: every fault
  int jobs = 0;                     // 0: one per core
  std::string out = "sweep-out";    // failing scripts, and the runs' data folders while they play
};

// True when `argv` asks for the sweep (has --sweep).
bool WantsSweep(int argc, const char* const* argv);
// False with a message for bad arguments.
bool ParseSweepOptions(int argc, const char* const* argv, SweepOptions& out, std::string& error);
std::string SweepUsage();
// Runs the sweep; the process's exit code (0 every cell passed, 1 a cell failed, 2 bad use).
int RunSweep(const SweepOptions& options, const std::string& binary);

}  // namespace sph_app
