#pragma once
// Routes the primary pointer to the interface, once per frame (after the
// components' Update, before tweens and LateUpdate):
//   - press: the top-most raycast target under the pointer takes it; the
//     nearest object from there upward with a press (or click) handler
//     receives OnPointerDown, and the nearest with a drag handler becomes the
//     drag target;
//   - moving while held: once the pointer is pixelDragThreshold screen pixels
//     from where the press began, the drag target receives OnBeginDrag, then
//     OnDrag at every move; a drag taken by another object than the pressed
//     one cancels the press (no click);
//   - release: OnPointerUp to the pressed object, OnPointerClick to it when
//     the pointer is still over it, and OnEndDrag to the drag target.
// Hidden (inactive) nodes, disabled graphics, graphics without raycastTarget,
// nodes under a fading group that does not block raycasts, and parts clipped
// by a RectMask2D are not hit; controls refuse clicks while not interactable
// (their own flag, or a fading group above them).
//
// The system lays out every canvas after LateUpdate, and before routing on
// frames in which the pointer is pressed, held or released.
// It is created with the first canvas of an engine.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ui/PointerEventData.h"

namespace sph {

class Canvas;

class EventSystem final : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // The engine's event system, created on first use.
  static EventSystem& For(Engine& engine);
  // The current engine's event system if it has one.
  static EventSystem* Current();
  // True while the pointer is over an interface raycast target, or while a
  // press that the interface took is held (and on the frame it is released),
  // so game code can ignore pointer input the interface took. Answers for the
  // pointer as it is now, also when called before the routing of this frame.
  static bool IsPointerOverUI();

  float pixelDragThreshold = 10.0f;  // screen pixels

  bool PointerOverUI() const;
  // True inside a strip something draws over the interface (a banner ad):
  // that takes the point, nothing of the interface does.
  bool Covered(glm::vec2 screenPoint) const;
  // The top-most raycast target under a screen point, or nullptr.
  GameObject* RaycastTop(glm::vec2 screenPoint) const;
  // The same as if nothing were drawn over the interface (what lies under a banner).
  GameObject* RaycastInterface(glm::vec2 screenPoint) const;
  // Every raycast target under the point, top-most first.
  std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint) const;
  // Root canvases, bottom-most first.
  std::vector<Canvas*> Canvases() const;
  void UpdateLayout();

  const PointerEventData& pointer() const { return data_; }
  bool isPressing() const { return pressing_; }

  // Buttons report each click that reached their listeners, so a test can
  // tell that a tap went through even when the listener destroyed the button.
  void NoteButtonFired(const GameObject& button);
  uint64_t buttonsFired() const { return fired_; }
  uint64_t lastFiredButtonId() const { return lastFiredId_; }

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  void Update(float dt) override;
  void LateUpdate() override;
  void OnSceneUnloading(Scene& oldScene) override;

 private:
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);
  void Cancel();

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  PointerEventData data_;
  bool pressing_ = false;
  bool pressOverUI_ = false;
  uint64_t fired_ = 0;
  uint64_t lastFiredId_ = 0;
};

}  // namespace sph
