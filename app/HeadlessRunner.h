#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace sph_app {

// Runs the game without a window; returns the process exit code.
int RunHeadless(const CommandLine& cl);

// The whole file at `path` into `out`; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

// The remote config: the game's built-in values, the defaults file of the
// assets, then the command line's `--set` for every key the config knows;
// the other settings are returned for the settings store. False with
// `error` when an override does not read.
bool ReadRemoteConfig(const CommandLine& cl, std::vector<PrefSetting>& prefs, std::string& error);
// The player's language from --lang, the stored choice and the system's list
// (PlayerLanguage), activated; analytics carry it as the user property "language".
void ApplyPlayerLanguage(const CommandLine& cl);
// What a fresh install's id is drawn from (see HeadlessRunner.cpp).
uint64_t InstallSeed(const CommandLine& cl);

}  // namespace sph_app
