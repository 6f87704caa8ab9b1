#pragma once
// The game's shared vocabulary: build mode, enumerations exchanged between
// subsystems and the string constants that name message keys.
#include <cstdint>

class Constants {
 public:
  // Build mode: DEV writes development logging and uses the ad network's test
  // units; PROD (the shipped mode) is silent and uses the real units.
  enum class DEBUG_MODE : int32_t { DEV = 0, PROD = 1 };

  // Set to PROD when the program starts; a development build may switch it.
  static inline DEBUG_MODE MODE = DEBUG_MODE::PROD;
};
