#pragma once
// The window opened ahead of the game's own loading, on a thread of its own:
// its slowest part (the GL driver loading, tens of milliseconds on a software
// GL) then overlaps reading the settings and building the scene, and
// RunDesktop takes the opened view over. The GL context is released on that
// thread and made current on the taker's. In the browser (no threads) it
// opens at once, on the caller's thread.
#include <memory>
#include <string>
#include <thread>

#include "frontend/StageTimes.h"
#include "frontend/Window.h"

namespace sph {

class DesktopView;

class EarlyWindow {
 public:
  explicit EarlyWindow(const WindowOptions& options);
  // Waits for the opening; a view not taken is closed here.
  ~EarlyWindow();
  EarlyWindow(const EarlyWindow&) = delete;
  EarlyWindow& operator=(const EarlyWindow&) = delete;

  // Waits for the opening and hands the view to the calling thread (its
  // context current there); null with the reason when it could not open.
  // Once only.
  std::unique_ptr<DesktopView> Take(std::string* error);
  // The opening's own stages (video, window, context, renderers, fonts,
  // theme), valid once Take has returned.
  const StageTimes& times() const { return times_; }

 private:
  void Open(const WindowOptions& options);

  std::thread opener_;
  std::unique_ptr<DesktopView> view_;
  std::string error_;
  StageTimes times_;
};

}  // namespace sph
