#pragma once
// Gathers the interface's draw list from the engine's canvases, bottom-most
// canvas first, then hierarchy order (a node under its children, earlier
// siblings under later ones), then the toast on top of everything. Reads the
// rectangles the ui model laid out (the event system lays out after
// LateUpdate), so it runs after the engine's frame. No GL: tests read the list.
//
// Looks: an Image is drawn as the theme says for its sprite (shape, fill,
// outline, shadow, icon); a control's state graphic takes the control's tint
// (and sprite swap) or the theme's pressed and disabled colours; a pressed
// control's graphic sinks a little, a disabled one is washed out toward
// grey. Text labels become one item per line at the label's shown font size
// in pixels, over the theme's text shadow. Without a theme every image is a
// plain rectangle of its colour.
#include <glm/glm.hpp>

#include "frontend/TextLayout.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiTheme.h"

namespace sph {

class Engine;

// What the walk draws with besides the layout: the bold face's metrics (its
// glyphs are wider), the icon font's, and the theme.
struct UiWalkStyle {
  const TextMetrics* bold = nullptr;
  const TextMetrics* icons = nullptr;
  const UiTheme* theme = nullptr;
};

class UiWalk {
 public:
  static constexpr float PRESSED_SCALE = 0.95f;   // of the graphic's size, about its centre
  static constexpr float DISABLED_GREY = 0.45f;   // share of grey mixed into a disabled look
  static constexpr int TOAST_FONT_SIZE = 30;      // canvas units
  static constexpr float TOAST_PADDING = 24.0f;   // canvas units around the text

  // `screen` is the play area's size in pixels (the toast is placed on it).
  static void Collect(Engine& engine, glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out,
                      const UiWalkStyle& style = {});
};

}  // namespace sph
