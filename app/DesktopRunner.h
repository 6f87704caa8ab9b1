#pragma once
// The game in a window: the desktop front end around the loaded scene, with
// the autopilot at the controls for --autoplay and the exit dialog's "yes"
// closing the window.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace sph {
class Engine;
class EarlyWindow;
class StageTimes;
}

namespace sph_app {

// Call HasDisplay first. Runs the engine's loaded scene in a window until it is closed, the player
// quits, or the --frames are done. Returns sph::DESKTOP_OK, DESKTOP_FAILED or
// DESKTOP_NO_DISPLAY (nothing has run then; the caller falls back).
// With `startup`, its stages go on through the window's opening and first
// frame, and the whole line is printed once that frame is presented. With
// `early` (from OpenWindowEarly for the same command line) the window opened
// meanwhile is taken over.
int RunInWindow(sph::Engine& engine, const CommandLine& cl, sph::StageTimes* startup = nullptr,
                sph::EarlyWindow* early = nullptr);

// Starts opening the window RunInWindow will run in, on a thread of its own,
// so it opens while the settings and the scene load. Call HasDisplay first.
std::unique_ptr<sph::EarlyWindow> OpenWindowEarly(const CommandLine& cl);

// True when a window can be shown: a display server is named (DISPLAY,
// WAYLAND_DISPLAY) or a video driver is chosen (SDL_VIDEODRIVER); otherwise
// false with the reason.
bool HasDisplay(std::string& reason);

}  // namespace sph_app
