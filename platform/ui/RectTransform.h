#pragma once
// The rectangle of an interface node, laid out against its parent's
// rectangle. Units are canvas units: pixels of the 720 × 1280 reference
// canvas; the root canvas scales them to the screen.
//
// anchorMin / anchorMax are fractions (0..1) of the parent's rectangle; the
// node's corners sit at the anchors plus sizeDelta spread around the pivot.
// anchoredPosition is the pivot's offset from the anchor point (the anchors
// blended by the pivot). The GameObject's Transform stays the hierarchy and the
// pose: its local position is the pivot in the parent's local space, so a
// node's world position is its pivot in screen pixels, and a Transform moved
// by code (a tween) moves the node. Rotation and scale of the Transform apply
// to the rectangle on screen (hit tests use them).
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Rect.h"

namespace sph {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;

class RectTransform final : public Component {
 public:
  // ---- layout values (canvas units; fractions for anchors and pivot) ----
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 v);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 v);
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);
  // Lower-left and upper-right corners relative to the lower-left and
  // upper-right anchors.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Makes the rectangle `size` wide (or high) whatever its anchors span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // ---- computed ----
  // In the node's local space, relative to the pivot (canvas units).
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // World corners: lower-left, upper-left, upper-right, lower-right. Under a
  // root canvas these are screen pixels.
  void GetWorldCorners(glm::vec3 corners[4]) const;
  // Bounds of the world corners, screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // The point of the node's plane under a screen point, in local units
  // relative to the pivot; false when the node is edge-on or squashed flat.
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2* local) const;
  // The parent's RectTransform, or nullptr at the top of the interface.
  RectTransform* parentRectTransform() const;

  // ---- the interface components that share this object ----
  Graphic* graphic() const;
  CanvasGroup* canvasGroup() const;
  LayoutGroup* layoutGroup() const;
  ContentSizeFitter* sizeFitter() const;
  RectMask2D* mask() const;
  Canvas* canvas() const;

  void Awake() override;

  // ---- used by the layout pass, the layout components and the canvas ----
  // Takes in a move of the Transform made by code since the last write.
  void Adopt() const;
  // Writes the local position for the given parent rectangle and caches the rectangle.
  void Apply(const Rect& parentRect);
  // Re-applies every descendant after this node's rectangle changed.
  void ApplyChildren();
  Rect RectIn(glm::vec2 parentSize) const;
  // The rectangle cached by the last Apply (hit tests right after a layout pass).
  const Rect& cachedRect() const { return cachedRect_; }
  bool HitTestCached(glm::vec2 screenPoint) const;
  // Driven values: written by a layout group or the canvas without the
  // per-setter re-application (the pass applies them next).
  void SetDriven(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                 glm::vec2 anchoredPosition);
  void SetDrivenSize(glm::vec2 sizeDelta);
  void Register(Graphic* g);
  void Register(CanvasGroup* g);
  void Register(LayoutGroup* l);
  void Register(ContentSizeFitter* f);
  void Register(RectMask2D* m);
  void Register(Canvas* c);

 private:
  Rect ParentRectNow() const;
  uint64_t ParentObjectId() const;
  glm::vec2 AnchorReference(const Rect& parentRect) const;
  void Reapply();  // self and descendants, against the parent's rectangle now

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};

  // What was last written into the Transform, to tell a move by code from our own write.
  mutable glm::vec2 lastLocal_{0.0f};
  mutable uint64_t writtenParentId_ = 0;
  mutable bool written_ = false;
  Rect cachedRect_;

  // Screen bounds of cachedRect_ for hit tests, valid for one Transform stamp;
  // exact when the node is neither rotated nor sheared on screen.
  mutable Rect screenBounds_;
  mutable uint64_t boundsStamp_ = 0;
  mutable bool boundsValid_ = false;
  mutable bool axisAligned_ = false;

  mutable glm::mat4 worldToLocal_{1.0f};
  mutable uint64_t inverseStamp_ = 0;
  mutable bool inverseValid_ = false;

  Ref<Graphic> graphic_;
  Ref<CanvasGroup> group_;
  Ref<LayoutGroup> layout_;
  Ref<ContentSizeFitter> fitter_;
  Ref<RectMask2D> mask_;
  Ref<Canvas> canvas_;
};

// The object's RectTransform, or nullptr (cheap: compares exact types).
RectTransform* RectTransformOf(const GameObject* object);
// The object's RectTransform, added when it has none.
RectTransform* EnsureRectTransform(GameObject* object);
// A new interface node: an object on the UI layer with a RectTransform.
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace sph
