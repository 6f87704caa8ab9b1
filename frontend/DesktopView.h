#pragma once
// The window and everything that draws into it: the 3D renderer, the
// interface renderer with its fonts and theme, and the play area inside the
// window. One call draws a whole frame of the engine's scene (side bands,
// 3D view, scene spots, interface); a screenshot reads it back before it is
// presented. Needs no game: it draws whatever the scene holds.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/GlRenderer.h"
#include "frontend/PlayArea.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiRenderer.h"
#include "frontend/UiTheme.h"
#include "frontend/Window.h"

namespace sph {

class Engine;
class SdlInputSource;

class DesktopView {
 public:
  // The theme resource under the assets folder.
  static constexpr const char* THEME = "ui/theme";

  // Null, with the reason, when there is no display or no usable GL context.
  static std::unique_ptr<DesktopView> Open(const WindowOptions& options, std::string* error);
  ~DesktopView();

  // Reads the window's size, makes the play area the game's screen and maps
  // `input` (when given) through it.
  PlayArea Sync(SdlInputSource* input);
  // What Draw draws; the parts apart are for measuring what each costs.
  enum Part { SCENE = 1, INTERFACE = 2, EVERYTHING = SCENE | INTERFACE };
  // Draws the engine's current frame into the back buffer (the play area
  // is cleared whatever the parts).
  void Draw(Engine& engine, int parts = EVERYTHING);
  // The window's pixels as last drawn, top row first (before Present).
  RgbaImage ReadPixels() const { return scene_->ReadPixels(window_->DrawableSize()); }
  void Present() { window_->Present(); }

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
  // One live picture of the scene inside the interface.
  void DrawPort(Engine& engine, const UiScenePort& port);

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  UiTheme theme_;
  TextMetrics metrics_, boldMetrics_, iconMetrics_;
  PlayArea area_;
  DrawList list_, portList_;
  UiDrawList uiList_, spots_, bands_, slice_;
};

}  // namespace sph
