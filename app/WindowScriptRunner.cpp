#include "app/WindowScriptRunner.h"

#include <SDL.h>

#include "app/ScenarioRunner.h"
#include "frontend/DesktopLoop.h"
#include "frontend/DesktopView.h"
#include "platform/image/PngFile.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "runner/GameManager.h"

namespace sph_app {

namespace {

// Draws and presents every frame the script runs whose picture changed, taps
// and waits included, at the end of the engine's frame (with `draw` false
// only the shots are drawn: drawing changes nothing of the game, so the
// shots are the same). The window's own input is not read: the script is at
// the controls. Closing the window stops the script's frames the way the
// exit dialog's "yes" does.
class WindowFrames final : public sph::EngineSystem {
 public:
  WindowFrames(sph::Engine& engine, sph::DesktopView& view, bool draw) : engine_(engine), view_(&view), draw_(draw) {}
  void EndOfFrame() override {
    if (!view_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) GameManager::quitRequested = true;
    if (!draw_) return;
    view_->Sync(nullptr);
    // A frame that shows what the window shows already is left undrawn.
    if (!view_->Collect(engine_)) return;
    view_->Render();
    view_->Present();
  }
  // The engine keeps its systems; once the window is gone this one draws nothing.
  void Detach() { view_ = nullptr; }

 private:
  sph::Engine& engine_;
  sph::DesktopView* view_;
  bool draw_;
};

}  // namespace

int RunScriptInWindow(sph::Engine& engine, const CommandLine& cl, const std::vector<ScenarioCommand>& script,
                      std::shared_ptr<sph::ScriptedInput> input, const sph::LogCapture& log, std::string& failure) {
  sph::WindowOptions wo;
  wo.width = cl.windowWidth;
  wo.height = cl.windowHeight;
  wo.vsync = false;  // frames are fixed steps of game time: run them as fast as they draw
  std::string error;
  std::unique_ptr<sph::DesktopView> view = sph::DesktopView::Open(wo, &error);
  if (!view) {
    sph::Log::Warning("desktop: " + error);
    return sph::DESKTOP_NO_DISPLAY;
  }
  view->Sync(nullptr);  // the script's positions are fractions of this screen
  WindowFrames* frames = engine.AddSystem<WindowFrames>(engine, *view, !cl.shotsOnly);

  ScenarioRunner runner(engine, cl.dt, std::move(input), log);
  runner.shot = [&](const std::string& path, std::string& why) {
    // The frame as it stands after the last step, drawn afresh: the back
    // buffer of a presented frame is not kept.
    view->Sync(nullptr);
    view->Draw(engine);
    const bool ok = sph::PngFile::Write(path, view->ReadPixels(), &why);
    view->Present();
    if (ok) sph::Log::Info("desktop: wrote " + path);
    return ok;
  };
  const bool passed = runner.Run(script, failure);
  // The view goes with this call; the engine must not draw into it afterwards.
  frames->Detach();
  return passed ? sph::DESKTOP_OK : sph::DESKTOP_FAILED;
}

}  // namespace sph_app
