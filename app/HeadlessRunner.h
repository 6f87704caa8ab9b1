#pragma once
#include "app/CommandLine.h"

namespace sph_app {

// Runs the game without a window; returns the process exit code.
int RunHeadless(const CommandLine& cl);

}  // namespace sph_app
