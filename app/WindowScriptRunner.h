#pragma once
// A scenario script played in the window: the same frames of fixed length
// as headless, each one drawn and presented, so the QA team can watch a
// script run and `shot FILE.png` can save what is on screen.
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioScript.h"

namespace sph {
class Engine;
class LogCapture;
class ScriptedInput;
}  // namespace sph

namespace sph_app {

// Returns sph::DESKTOP_NO_DISPLAY when no window could be opened (nothing
// has run then), DESKTOP_OK when the script passed, DESKTOP_FAILED with
// `failure` ("line N: …") when a line failed.
int RunScriptInWindow(sph::Engine& engine, const CommandLine& cl, const std::vector<ScenarioCommand>& script,
                      std::shared_ptr<sph::ScriptedInput> input, const sph::LogCapture& log, std::string& failure);

}  // namespace sph_app
