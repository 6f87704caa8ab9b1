#pragma once
// Plays a map resource with the game's bot to learn how often a player wins
// it. The bot lives in the game's binary, which also carries the window and
// the sound; the map tool stays free of both by running that binary, one
// headless level per try:
//   sphaera --headless --scene MainScene --bot --levels 1 --seed K --bot-aim U --quiet
//           --assets DIR --data-dir DIR/data-K --set PATHCREATORID=8
// where DIR is a scratch assets folder holding the map as MapData/9 (course
// index 8, the first course built from a map) beside the game's own other
// assets. Each try starts from fresh settings.
#include <cstdint>
#include <filesystem>
#include <string>

struct ProveResult {
  int tries = 0;
  int wins = 0;
  double Percent() const { return tries ? 100.0 * wins / tries : 0.0; }
};

class MapProver {
 public:
  static constexpr float AIM_ERROR = 3.0f;  // scene units: an unsteady player's hand

  // `game` is the sphaera binary; its assets are where it reads them by default.
  explicit MapProver(std::filesystem::path game);

  // The binary beside `tool` (an installed pair), else the build tree's
  // app/sphaera next to tools/; empty when neither exists.
  static std::filesystem::path FindGame(const std::filesystem::path& toolDir);

  // Plays `mapText` `tries` times with seeds seed, seed + 1, …; false with
  // `error` set when the game cannot be run or a try ends without a result
  // line (a stuck level counts as an error, not a loss).
  bool Prove(const std::string& mapText, int tries, uint64_t seed, ProveResult& out, std::string& error) const;

 private:
  std::filesystem::path game_;
};
