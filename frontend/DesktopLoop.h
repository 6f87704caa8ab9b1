#pragma once
// The desktop program around the engine: a window, the frame loop driven by
// real time, input from mouse and touch, pause and resume with the window,
// and screenshots.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <SDL.h>
#include <glm/glm.hpp>

#include "frontend/FrameClock.h"
#include "frontend/SdlInputSource.h"
#include "frontend/Window.h"

namespace sph {

class EarlyWindow;
class Engine;
class StageTimes;

struct DesktopOptions {
  int width = 720;
  int height = 1280;
  bool vsync = true;
  std::string title = "Sphaera";
  // With a path, run `frames` frames of 1/60 s each (so the picture does not
  // depend on the machine's speed), write the last one as PNG and return.
  std::string screenshotPath;
  int frames = 0;  // 0: run until the window is closed
  // With a recorder, each stage of opening and of the first frame is marked
  // in it, and `onFirstFrame` hears it once that frame is presented.
  StageTimes* startup = nullptr;
  std::function<void(const StageTimes&)> onFirstFrame;

  // The window these options open (no vsync for a screenshot's fixed frames).
  WindowOptions Window() const;

  // "720x1280" → {720, 1280}; nothing for malformed or non-positive sizes.
  static std::optional<glm::ivec2> ParseSize(std::string_view text);
};

// Exit codes of RunDesktop.
inline constexpr int DESKTOP_OK = 0;
inline constexpr int DESKTOP_FAILED = 1;      // e.g. the screenshot could not be written
inline constexpr int DESKTOP_NO_DISPLAY = 2;  // no display or no GL context: run headless instead

// Opens the window (or takes over `early`, opened with options.Window()) and
// runs the engine's frames until quit (or until the screenshot frames are
// done). Installs its input source on the engine.
int RunDesktop(Engine& engine, const DesktopOptions& options, EarlyWindow* early = nullptr);

// The window's life as the engine sees it: focus and minimise become the
// application's focus and pause, the close request ends the loop. Apart from
// the window so it can be driven by plain events.
class DesktopLoop {
 public:
  explicit DesktopLoop(Engine& engine) : engine_(engine) {}
  // Handles one SDL event (lifecycle here, pointer and keys to `input`).
  // While a full-screen ad plays, pointer events go to its card only.
  void HandleEvent(const SDL_Event& event, SdlInputSource& input);
  // The drawable's size in pixels, for the ad card's close button.
  void SetScreenSize(glm::ivec2 pixels) { screen_ = pixels; }
  bool quitRequested() const { return quit_; }
  // Minimised, hidden or sent to the background: no frames run or draw.
  bool suspended() const { return suspended_; }
  // True once after the window lost its pixels (exposed, shown, restored):
  // the next frame is drawn even if it shows what the last one showed.
  bool TakeRedraw() { return std::exchange(redraw_, false); }
  // Real seconds for the next frame; restarts after a suspension.
  double NextFrameSeconds(uint64_t counter, uint64_t countsPerSecond) { return clock_.Tick(counter, countsPerSecond); }

 private:
  // The engine hears each change once, however often the window repeats it.
  void SetSuspended(bool on);
  void SetFocused(bool on);
  Engine& engine_;
  FrameClock clock_;
  bool quit_ = false;
  bool suspended_ = false;
  bool focused_ = true;
  bool redraw_ = false;
  glm::ivec2 screen_{720, 1280};
};

}  // namespace sph
