/*
 * Folds the name, size and change time of each entry in the folder of the Prefs file into one
 * number, and asks the page to save the folder when that number differs from the one last saved.
 */
#include "platform/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/Prefs.h"
#endif

namespace sph {

void WebStorage::SyncIfChanged() {
#ifdef __EMSCRIPTEN__
  namespace fs = std::filesystem;
  const fs::path file = Prefs::File();
  // Without a Prefs file there is no folder to watch.
  if (file.empty()) return;
  // Names, sizes and change times of the folder's files: any write changes one.
  uint64_t signature = 1469598103934665603ull;
  const auto mix = [&signature](uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    mix(std::hash<std::string>{}(entry.path().filename().string()));
    mix(static_cast<uint64_t>(entry.file_size(ec)));
    mix(static_cast<uint64_t>(entry.last_write_time(ec).time_since_epoch().count()));
  }
  // Kept between calls; starting at 0 makes the first call save, unless the signature happens to
  // be 0.
  static uint64_t saved = 0;
  if (signature == saved) return;
  saved = signature;
  EM_ASM({
    if (Module.syncDataFolder) Module.syncDataFolder();
  });
#endif
}

}  // namespace sph
