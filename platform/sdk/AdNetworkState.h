#pragma once
// The ad network simulator's process-wide state: the behaviour per format,
// the generator that draws fill chances, initialisation, the interactive
// switch and the event log (memory and JSON-line file). What belongs to one
// engine's frame loop (pending loads, the ad on screen) lives in AdSimulator.
// Used from the frame thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Random.h"
#include "platform/sdk/AdNetwork.h"

namespace sph {

// Seed of the fill generator until AdNetwork::Seed is called.
inline constexpr uint64_t DEFAULT_AD_SEED = 12345;

struct AdNetworkState {
  std::array<AdBehaviour, AD_FORMAT_COUNT> behaviours{};
  RandomGenerator rng{DEFAULT_AD_SEED};
  bool initialized = false;
  bool interactive = false;
  uint64_t nextResponseId = 1;  // numbers the simulated responses "sim-1", "sim-2" …
  std::vector<AdLoggedEvent> events;
  std::filesystem::path logPath;
  std::ofstream logFile;
  std::vector<AdSimulator*> simulators;  // one per live engine that used the network
};

AdNetworkState& AdState();

// The slot an ad object is logged under: its placement, else its unit id.
std::string AdSlotOf(const AdObject& ad);

// Keeps one event (a raised event or a request) in memory and in the log file.
void RecordAdEvent(AdFormat format, std::string_view slot, std::string_view event);

// Closes the log file, if one is open.
void CloseAdLogFile(AdNetworkState& state);

}  // namespace sph
