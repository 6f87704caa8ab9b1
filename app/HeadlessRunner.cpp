#include "app/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>

#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace sph_app {

namespace {

// Opens the settings store in the data folder. A folder that cannot be made
// is an error the player must see; the run then keeps settings in memory.
void OpenSettings(const CommandLine& cl) {
  std::filesystem::path dir = cl.dataDir.empty() ? sph::DefaultDataDir() : std::filesystem::path(cl.dataDir);
  std::string error;
  if (!sph::EnsureDir(dir, &error)) {
    sph::Log::Error("settings will not be saved: " + error);
    sph::Prefs::OpenInMemory();
    return;
  }
  if (!sph::Prefs::Open(sph::PrefsFileIn(dir))) sph::Prefs::OpenInMemory();
  // Every analytics event is also kept as one JSON line beside the settings.
  sph::AnalyticsSdk::SetLogFile(sph::AnalyticsSdk::LogFileIn(dir));
}

}  // namespace

int RunHeadless(const CommandLine& cl) {
  sph::Log::SetEcho(!cl.quiet);
  if (!cl.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.assetsDir, ec)) {
      std::fprintf(stderr, "sphaera: the assets folder '%s' does not exist\n", cl.assetsDir.c_str());
      return 2;
    }
    sph::Resources::SetRoot(cl.assetsDir);
  }
  OpenSettings(cl);
  int frames = cl.frames.value_or(600);
  {
    sph::Engine engine;
    engine.RunFrames(frames, cl.dt);
    std::printf("sphaera: ran %d frames (%.3f s of game time)\n", frames, sph::Time::time());
  }
  sph::Prefs::Close();
  return 0;
}

}  // namespace sph_app
