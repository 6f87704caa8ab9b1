#pragma once
// Where the game keeps the player's data (the settings store and anything else
// that must survive a restart). The app's `--data-dir DIR` replaces the default.
#include <filesystem>
#include <string>

namespace sph {

// $XDG_DATA_HOME/sphaera when XDG_DATA_HOME is set to an absolute path (the XDG
// rules say a relative one is ignored), else $HOME/.local/share/sphaera, else
// the same under the home folder of the user database. Empty when there is no
// home folder at all; EnsureDir then reports it.
std::filesystem::path DefaultDataDir();

// Creates the folder and its parents when missing and checks that it is a
// writable folder. On failure returns false and, when `error` is given, sets it
// to one line saying what is wrong with which path.
bool EnsureDir(const std::filesystem::path& dir, std::string* error = nullptr);

// The settings store's file inside a data folder: "<dataDir>/prefs.sqlite3".
std::filesystem::path PrefsFileIn(const std::filesystem::path& dataDir);

}  // namespace sph
