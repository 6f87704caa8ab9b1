#include "app/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace sph_app {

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
  sph::Engine engine;
  int frames = cl.frames.value_or(600);
  engine.RunFrames(frames, cl.dt);
  std::printf("sphaera: ran %d frames (%.3f s of game time)\n", frames, sph::Time::time());
  return 0;
}

}  // namespace sph_app
