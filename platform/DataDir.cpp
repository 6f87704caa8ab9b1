/*
 * Finds the player's data folder from the environment or the user database and prepares it for
 * writing. DefaultDataDir only computes a path and creates nothing; EnsureDir makes and checks the
 * folder, so it has to run before a file is created inside.
 */
#include "platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace sph {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "sphaera";

fs::path HomeFromUserDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit; 16384 bytes then serve.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result ||
      !result->pw_dir || result->pw_dir[0] == '\0')
    return {};
  // pw_dir points into the local buffer; the conversion to a path copies it before the buffer
  // goes.
  return result->pw_dir;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

fs::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset, here and for HOME.
  if (xdg && xdg[0] != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / kAppFolder;
  const char* home = std::getenv("HOME");
  fs::path homeDir = home && home[0] != '\0' ? fs::path(home) : HomeFromUserDatabase();
  if (homeDir.empty()) return {};
  return homeDir / ".local" / "share" / kAppFolder;
}

bool EnsureDir(const fs::path& dir, std::string* error) {
  if (dir.empty()) return Fail(error, "no data folder: neither XDG_DATA_HOME nor HOME is set");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail(error, "cannot create the data folder " + dir.string() + ": " + ec.message());
  if (!fs::is_directory(dir, ec))
    return Fail(error, "the data folder " + dir.string() + " is not a folder");
  // Making a file in a folder takes both write and search permission.
  if (access(dir.c_str(), W_OK | X_OK) != 0)
    return Fail(error, "the data folder " + dir.string() + " is not writable");
  return true;
}

fs::path PrefsFileIn(const fs::path& dataDir) { return dataDir / "prefs.sqlite3"; }

}  // namespace sph
