#pragma once
// The window and everything that draws into it: the 3D renderer, the
// interface renderer with its fonts and theme, and the play area inside the
// window. A frame of the engine's scene (side bands, 3D view, scene spots,
// interface) is gathered first and drawn after, so a frame that shows what
// the last one showed can be left undrawn; a screenshot reads the drawn
// frame back before it is presented. Needs no game: it draws whatever the
// scene holds.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/FrameCanvas.h"
#include "frontend/FrameLists.h"
#include "frontend/GlRenderer.h"
#include "frontend/PlayArea.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiRenderer.h"
#include "frontend/UiTheme.h"
#include "frontend/Window.h"

namespace sph {

class Engine;
class SdlInputSource;
class StageTimes;

class DesktopView {
 public:
  // The theme resource under the assets folder.
  static constexpr const char* THEME = "ui/theme";

  // Null, with the reason, when there is no display or no usable GL context.
  // With `times`, marks each stage of opening.
  static std::unique_ptr<DesktopView> Open(const WindowOptions& options, std::string* error,
                                           StageTimes* times = nullptr);
  ~DesktopView();
  DesktopView(const DesktopView&) = delete;
  DesktopView& operator=(const DesktopView&) = delete;

  // Reads the window's size, makes the play area the game's screen and maps
  // `input` (when given) through it.
  PlayArea Sync(SdlInputSource* input);
  // What Draw draws; the parts apart are for measuring what each costs.
  enum Part { SCENE = 1, INTERFACE = 2, EVERYTHING = SCENE | INTERFACE };
  // Gathers the engine's current frame without drawing it; true when it
  // differs from the frame drawn last (or nothing was drawn yet, or the
  // window asked for its picture again), i.e. when it needs drawing.
  bool Collect(Engine& engine, int parts = EVERYTHING);
  // Draws what Collect gathered (the play area is cleared whatever the
  // parts): only inside the boxes where it differs from the frame drawn
  // last, over that frame's picture, which the view keeps. `whole`: all of
  // it, in the window's back buffer.
  void Render(bool whole = false);
  // Collect and Render all of it, whatever changed (pictures, measures).
  void Draw(Engine& engine, int parts = EVERYTHING) {
    Collect(engine, parts);
    Render(true);
  }
  // The next Collect needs drawing whatever it finds (the window's pixels
  // were lost: exposed, restored).
  void Invalidate() { drawnValid_ = false; }
  // The window's pixels as last drawn, top row first (before Present).
  RgbaImage ReadPixels() const { return scene_->ReadPixels(window_->DrawableSize()); }
  void Present() {
    if (onCanvas_) canvas_.CopyToWindow();
    window_->Present();
  }
  // The boxes the last Render drew (window pixels), for tests and measures.
  const std::vector<glm::ivec4>& drawnBoxes() const { return drawnBoxes_; }

  Window& window() { return *window_; }
  GlRenderer& scene() { return *scene_; }
  UiRenderer& ui() { return *ui_; }
  const UiTheme& theme() const { return theme_; }
  const PlayArea& area() const { return area_; }

 private:
  DesktopView() = default;
  void DrawBands(glm::ivec2 window, glm::vec4 sky);
  // The interface items [from, to) of this frame's list.
  void DrawItems(size_t from, size_t to);
  // The frame inside one box of the window.
  void DrawBox(glm::ivec4 box);
  // One live picture of the scene inside the interface, from its view's
  // list, within `box` of the window.
  void DrawPort(const UiScenePort& port, const DrawList& view, UiDrawList& spots, glm::ivec4 box);

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  FrameCanvas canvas_;
  UiTheme theme_;
  TextMetrics metrics_, boldMetrics_, iconMetrics_;
  PlayArea area_;
  FrameLists frame_;  // gathered by the last Collect
  FrameLists drawn_;  // what the last Render drew
  bool drawnValid_ = false;
  UiDrawList spots_, bands_, slice_;
  std::vector<UiDrawList> portSpots_;
  std::vector<glm::ivec4> drawnBoxes_;
  bool onCanvas_ = false;  // the last frame was drawn on the canvas (else in the back buffer)
  bool lastAll_ = true;    // … and all over
};

}  // namespace sph
