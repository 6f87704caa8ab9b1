#pragma once
// The root of an interface: a screen-space canvas laid out on a 720 × 1280
// portrait reference resolution and scaled to the screen.
//
// Scale: by default the canvas matches the screen WIDTH (matchWidthOrHeight =
// 0): one canvas unit is Screen::width() / 720 pixels, so the full width of
// the layout is always on screen and taller phones show more height.
// matchWidthOrHeight = 1 matches the height instead; values between blend the
// two on a log scale. While something covers a strip of the screen (a banner
// ad: Screen::insets), the canvas spans only the rest, the safe area, and
// shrinks its scale so the whole reference height fits there: no page is
// laid out under the strip. The canvas object's Transform is placed at the safe
// area's centre with the scale factor as its scale, so world positions under it are
// screen pixels. A root canvas belongs at a scene root.
//
// Draw and hit order: canvases by sortingOrder (higher on top; equal orders in
// the order they were enabled), then hierarchy order within a canvas, later
// siblings on top of earlier ones and children on top of their parent.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/ui/Rect.h"

namespace sph {

class RectTransform;

class Canvas final : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 720.0f;
  static constexpr float REFERENCE_HEIGHT = 1280.0f;

  glm::vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  float matchWidthOrHeight = 0.0f;  // 0 = width, 1 = height
  int sortingOrder = 0;

  // The part of the screen the canvas spans: all of it but the covered strips, screen pixels.
  Rect safeArea() const;
  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units (safe area / scale factor).
  glm::vec2 canvasSize() const;
  // False for a canvas placed under another canvas; that one lays it out.
  bool isRootCanvas() const;

  // Lays this canvas out now: its own rectangle from the screen, then every
  // active node top-down (size fitters, layout groups, positions).
  void UpdateLayout();
  // Lays out every canvas of the current engine (the event system does this
  // after LateUpdate, and before routing the pointer while it is in use).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DriveRoot(RectTransform& rt);
};

}  // namespace sph
