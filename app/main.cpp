// sphaera: the game's binary.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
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
