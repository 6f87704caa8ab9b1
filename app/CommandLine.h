#pragma once
// The game's command line.
#include <optional>
#include <string>

namespace sph_app {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;     // run this many frames, then quit
  double dt = 1.0 / 60.0;        // seconds of real time per headless frame
  std::string dataDir;           // empty: the player's default data folder
  std::string assetsDir;         // empty: the build's assets folder
  bool quiet = false;
};

std::string Usage();
// False with a message for bad arguments (the binary then exits with 2).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

}  // namespace sph_app
