#pragma once
// The first-level experiment: a new player starts either in the follow
// scene ("follow", the first level the game always had) or in the runner at
// level 1, whose start screen leads on into the second scene ("second").
//
// The remote config gives the variant of installs outside the experiment
// ("first_level", default "follow") and the share of fresh installs drawn
// into "second" ("first_level_second_share", 0 … 1, default 0). A fresh
// install draws once, by its install id, and keeps its variant in the
// settings store for good, so a later change of the config moves nobody.
#include <cstdint>
#include <string>

class FirstLevel {
 public:
  static constexpr const char* KEY = "first_level";  // config key, settings key and user property
  static constexpr const char* SHARE_KEY = "first_level_second_share";
  static constexpr const char* INSTALL_ID_KEY = "install_id";  // settings key: the install id, in decimal
  static constexpr const char* FOLLOW = "follow";
  static constexpr const char* SECOND = "second";

  // Gives the config keys their built-in values; call before the defaults file is read.
  static void RegisterDefaults();
  // Checks the config. A bad override (the command line's): false with
  // `error`, and the game should not start. A bad value of the defaults file
  // falls back to the built-in one with an error log line.
  static bool CheckConfig(std::string& error);

  // The variant of this install. The stored one when there is one; an
  // install that played before the experiment (a stored level, no variant)
  // keeps the follow level; a fresh install draws with an install id made
  // from `installSeed` (kept under INSTALL_ID_KEY). The result is stored.
  static std::string Choose(uint64_t installSeed);

  // The scene the app opens first for `variant`.
  static const char* FirstScene(const std::string& variant);

  static bool IsVariant(const std::string& text) { return text == FOLLOW || text == SECOND; }
};
