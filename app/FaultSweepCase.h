#pragma once
// One run of the fault sweep, inside the game's own process: the flow's
// prefix, the tap that starts it, the fault at frame K (counted from that
// tap) and taken away again after its length, and the flow's player, who
// answers what shows up. Everything it does is written down as a scenario
// script that plays the same run again (`--script`, same arguments and seed),
// ending in the expectations that the oracle checked.
//
// The result is one line on stdout:
//   sweep-run PASS settled S frames N      (N: frames from the start tap to the end)
//   sweep-run FAIL <what the oracle found>
#include <memory>
#include <string>

namespace sph {
class Engine;
class ScriptedInput;
class LogCapture;
}  // namespace sph

namespace sph_app {

// "FLOW/FAULT/K" (a fault at frame K) or "FLOW/none" (the flow alone).
struct SweepCaseId {
  std::string flow;
  std::string fault;  // "none" for no fault
  int frame = 0;
};
bool ParseSweepCase(const std::string& text, SweepCaseId& out, std::string& error);

// Plays the case; writes the script to `scriptOut` (when not empty). The
// process's exit code: 0 pass, 1 fail, 2 a case that cannot be played.
int RunSweepCase(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input,
                 const sph::LogCapture& log, const std::string& caseText, const std::string& scriptOut);

}  // namespace sph_app
