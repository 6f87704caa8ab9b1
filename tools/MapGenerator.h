#pragma once
// Writes map resources for the runner: a start piece, road pieces, pipes and
// short gaps, and the finish, laid out from a seed so that the same seed
// gives the same file byte for byte.
//
// Every course has a clean line: a chain of roadside balls 2, 4, 8 … in
// increasing distance, each reachable from the last (one lane sideways at
// most per ball) and on a pipe where the road narrows to pipes, that takes
// the ball to the difficulty's target value. No saw or stone stands in a
// lane the line uses near it, and no other ball on the way has the value
// the line carries there. `hazard` (0 … 1) scales everything else that ends
// runs: saws and stones in the other lanes, pipe crossings (fewer, shorter
// and wider at 0; more, longer and single at 1), and gaps the ball rolls over.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Difficulty { EASY, MEDIUM, HARD };

// Win rates, in percent, that a course of the difficulty should give.
struct WinBand {
  double low = 0, high = 100;  // inclusive
  bool Contains(double percent) const { return percent >= low && percent <= high; }
};

class MapGenerator {
 public:
  static constexpr int MIN_LENGTH = 6;  // road pieces
  static constexpr int MAX_LENGTH = 40;
  static constexpr int DEFAULT_LENGTH = 12;
  static constexpr float LANE = 4.5f;  // lanes at x −4.5, 0 and 4.5

  static std::optional<Difficulty> ParseDifficulty(std::string_view name);
  static const char* Name(Difficulty d);
  // easy ≥ 90 %, medium 60 … 90 %, hard 30 … 60 %.
  static WinBand Band(Difficulty d);
  // The hazard a first layout of the difficulty gets.
  static double StartHazard(Difficulty d);
  // The value the clean line ends with: 256, 512 or 1024, less when the
  // course has too few pieces to carry the chain.
  static int TargetValue(Difficulty d, int length);

  // The map resource as JSON text, one segment per line.
  static std::string Generate(uint64_t seed, Difficulty d, int length, double hazard);
};
