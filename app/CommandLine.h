#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace sph_app {

// One `--set KEY=VALUE`: a whole number that fits 32 bits is stored as an
// integer, anything else as text.
struct PrefSetting {
  std::string key;
  std::variant<int32_t, std::string> value;
};

// "LEVEL=5" → {"LEVEL", 5}; "NAME=Ann" → {"NAME", "Ann"}. False with a
// message when the key is empty, '=' is missing, or a whole number does not
// fit 32 bits (storing it as text would silently change its type).
bool ParsePrefSetting(std::string_view text, PrefSetting& out, std::string& error);
// Writes every setting to the settings store, in order (a later one wins).
void ApplyPrefSettings(const std::vector<PrefSetting>& settings);

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;     // run this many frames, then quit
  double dt = 1.0 / 60.0;        // seconds of real time per headless frame
  std::string dataDir;           // empty: the player's default data folder
  std::string assetsDir;         // empty: the build's assets folder
  std::string lang;              // --lang: the language for this run ("de", "pt_BR"), over every other choice
  bool quiet = false;
  std::optional<uint64_t> seed;  // the platform's random seed; default the engine's own
  std::string script;            // scenario script to play (see ScenarioScript.h)
  std::string scene;             // empty: the game's first scene, by its start rule
  bool bot = false;              // the autopilot plays
  std::optional<int> levels;     // with --bot: play this many levels, one line each
  float botAim = 0;              // with --bot: the bot's aim error in scene units (0: exact)
  bool adFaults = false;         // with --bot: an ad or app fault drawn for every level (soak play)
  std::string report;            // with --bot: the report to write (.html or .json)
  bool dumpPrefs = false;        // print the settings store as JSON on exit
  bool dumpPoses = false;        // print the player's and its balls' final poses on exit
  std::vector<PrefSetting> settings;  // --set: written before the scene loads
  std::string sweepCase;         // one fault sweep run, FLOW/FAULT/FRAME (FaultSweepCase.h)
  std::string sweepScript;       // … written down as a scenario script here
  // The screen crawler (headless).
  bool crawl = false;
  std::string crawlStarts;       // --crawl-starts: a file of named start states (default: this command line)
  std::string crawlStart;        // --start: only this one of them
  std::string crawlAllow;        // --allow: the allow-list of findings
  std::optional<int> jobs;       // --jobs: processes at once (default: the cores, at most 8)
  // The window (without --headless).
  int windowWidth = 720;         // window size in screen points
  int windowHeight = 1280;
  std::string screenshot;        // write the last of --frames frames here as PNG
  bool autoplay = false;         // the autopilot plays in the window
  bool shotsOnly = false;        // with --script in the window: draw only the frames shot
  bool timings = false;          // print start-up's stages once the first frame is presented
  // --analytics: how the analytics service's start-up check ends (default: ready after 0.5 s).
  std::optional<sph::AnalyticsSdk::Config> analytics;
  // --ads: the simulated ad network's behaviour for every format, and the
  // network reachability it may switch (net=on|off).
  std::optional<sph::AdBehaviour> ads;
  std::optional<bool> network;
};

std::string Usage();
// False with a message for bad arguments (the binary then exits with 2).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

}  // namespace sph_app
