#include "app/DesktopRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/Bot.h"
#include "frontend/DesktopLoop.h"
#include "frontend/EarlyWindow.h"
#include "frontend/StageTimes.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "runner/GameManager.h"

namespace sph_app {

namespace {

// Lets the bot choose each frame's input while the window runs the frames.
// The window installs its own pointer source when it opens; the bot's source
// takes over from the first frame on, so mouse and touch do not fight it.
class AutoplaySystem final : public sph::EngineSystem {
 public:
  AutoplaySystem(sph::Engine& engine, std::shared_ptr<sph::ScriptedInput> input)
      : engine_(engine), input_(input), bot_(engine, 1.0 / 60.0, input) {}
  void LateUpdate() override {
    if (engine_.GetInputSource() != input_.get()) engine_.SetInputSource(input_);
    bot_.Drive();
  }

 private:
  sph::Engine& engine_;
  std::shared_ptr<sph::ScriptedInput> input_;
  Bot bot_;
};

}  // namespace

bool HasDisplay(std::string& reason) {
#ifdef __EMSCRIPTEN__
  // In the browser the page's canvas is the display.
  return true;
#endif
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // Without a display server SDL falls back to an invisible off-screen
  // window and the game would run unseen; a chosen video driver is honoured.
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return true;
  reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

namespace {

sph::DesktopOptions OptionsFor(const CommandLine& cl) {
  sph::DesktopOptions options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.screenshotPath = cl.screenshot;
  options.frames = cl.frames.value_or(cl.screenshot.empty() ? 0 : 120);
  return options;
}

}  // namespace

std::unique_ptr<sph::EarlyWindow> OpenWindowEarly(const CommandLine& cl) {
  return std::make_unique<sph::EarlyWindow>(OptionsFor(cl).Window());
}

int RunInWindow(sph::Engine& engine, const CommandLine& cl, sph::StageTimes* startup, sph::EarlyWindow* early) {
  sph::DesktopOptions options = OptionsFor(cl);
  options.startup = startup;
  options.onFirstFrame = [early](const sph::StageTimes& times) {
    std::printf("startup: %s\n", times.Line().c_str());
    // The window's own stages ran meanwhile, on a thread of their own.
    if (early) std::printf("startup, window opened alongside: %s\n", early->times().Line().c_str());
    std::fflush(stdout);
  };
  if (cl.autoplay) engine.AddSystem<AutoplaySystem>(engine, std::make_shared<sph::ScriptedInput>());

  // The exit dialog's "yes" ends the window loop the way closing it does.
  auto previous = GameManager::quitAction;
  GameManager::quitAction = [] {
    sph::Log::Info("Application.Quit");
    GameManager::quitRequested = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  // The store page of the rating panel opens in the desktop's own handler.
  sph::UrlOpener::SetHandler([](const std::string& url) { sph::UrlOpener::OpenWithSystem(url); });
  const int result = sph::RunDesktop(engine, options, early);
  sph::UrlOpener::SetHandler(nullptr);
  GameManager::quitAction = previous;
  return result;
}

}  // namespace sph_app
