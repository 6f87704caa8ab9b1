// sphaera: the game's binary.
#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/FaultSweep.h"
#include "app/HeadlessRunner.h"

// Sweep arguments are tested first and have their own options and usage text; anything else goes
// to the headless parser. Bad arguments print the reason to stderr and return 2, help returns 0,
// and other exit codes come from the chosen runner.
int main(int argc, char** argv) {
  if (sph_app::WantsSweep(argc, argv)) {
    sph_app::SweepOptions options;
    std::string why;
    // Looked for before parsing, so help wins whatever else is on the line.
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == "--help") {
        std::printf("%s", sph_app::SweepUsage().c_str());
        return 0;
      }
    if (!sph_app::ParseSweepOptions(argc, argv, options, why)) {
      std::fprintf(stderr, "sphaera: %s\n\n%s", why.c_str(), sph_app::SweepUsage().c_str());
      return 2;
    }
    // Each run is this binary again, by its real path (a shell reads /proc/self as its own).
    std::error_code ec;
    // With ec passed, a failed read does not throw and argv[0] is used instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return sph_app::RunSweep(options, ec ? std::string(argv[0]) : self.string());
  }
  sph_app::CommandLine cl;
  std::string error;
  if (!sph_app::ParseCommandLine(argc, argv, cl, error)) {
    std::fprintf(stderr, "sphaera: %s\n\n%s", error.c_str(), sph_app::Usage().c_str());
    return 2;
  }
  if (cl.help) {
    std::printf("%s", sph_app::Usage().c_str());
    return 0;
  }
  return sph_app::RunHeadless(cl);
}
