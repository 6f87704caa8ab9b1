#pragma once
// A scroll area: dragging moves `content` inside `viewport` (the scroll
// area's own rectangle when no viewport is set) along the enabled axes.
// CLAMPED keeps the content covering the viewport; ELASTIC lets it overshoot
// under a rubber-band pull and springs back; UNRESTRICTED lets it go. With
// inertia the content keeps moving after the drag ends, slowing by
// decelerationRate per second of real time. normalizedPosition is 0 at the
// left/bottom end and 1 at the right/top end.
//
// The content must be a child of the viewport, unscaled relative to it.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiEvent.h"

namespace sph {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::ELASTIC;
  float elasticity = 0.1f;         // seconds the spring-back takes, about
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after one second
  UiEvent<glm::vec2> onValueChanged;  // the normalized position, after the content moved

  glm::vec2 velocity() const { return velocity_; }  // canvas units per second
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition(Axis::HORIZONTAL, x); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition(Axis::VERTICAL, y); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
  };
  RectTransform* View() const;
  // The viewport's rectangle and the content's bounds, both in the viewport's local space.
  bool ComputeBounds(Bounds* view, Bounds* contentBounds) const;
  // How far the content must move to be back within limits after moving by `delta`.
  glm::vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);
  void SetNormalizedPosition(Axis axis, float value);

  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 prevPosition_{0.0f};
  bool hasPrev_ = false;
};

}  // namespace sph
