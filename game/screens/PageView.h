#pragma once
// A row of pages that slide horizontally inside a scroll area, one page per
// viewport width, with a row of toggles marking the current page. The view
// sits on the scroll area's object; its content's children are the pages.
// Page p (from 1) sits at -(p - 1) page widths; when no drag is going on the
// content slides toward the current page's position at `smooting` per
// second. A drag that ends more than `limit` of a page width away from the
// current page's position turns one page that way (clamped at the ends);
// a shorter one slides back.
//
// The page indicator is the first object with a ToggleGroup among the
// children of the view's parent's second child; its first toggle is the
// model, and `toggleTemplate` makes one more per further page
// ("toggle_0", "toggle_1" …).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "platform/ui/EventHandlers.h"

namespace sph {
class ScrollRect;
class ToggleGroup;
}  // namespace sph

class PageView : public sph::Component, public sph::IBeginDragHandler, public sph::IEndDragHandler {
 public:
  static inline sph::Ref<PageView> Instance;

  bool _interactable = true;   // the player may drag the pages
  float smooting = 5.0f;       // slide speed toward the target, per second
  float limit = 0.3f;          // fraction of a page width a drag must pass to turn a page
  bool autoPlay = false;       // not used
  float autoPlaySeconds = 5.0f;  // not used
  sph::Ref<sph::ScrollRect> scrollArea;
  sph::Ref<sph::ToggleGroup> toggleGroup;
  int totalPage = 0;
  int selectPage = 1;  // from 1
  bool isDrag = false;
  float targetHorizontalPosition = 0.0f;  // canvas units
  glm::vec2 rectSize{0.0f};               // the viewport's size; (0, 0) until laid out
  std::vector<sph::Ref<sph::GameObject>> toggleList;
  sph::Ref<sph::GameObject> btnStart;  // not used
  sph::Ref<sph::Component> container;  // the guide screen driving the view (an IGuideHelper)
  bool isTouch = false;                // dragged at least once, for good
  float count = 0.0f;                  // not used
  sph::Prefab toggleTemplate;          // makes the indicator's further toggles

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on);

  void MoveLeft(bool loop);   // next page
  void MoveRight(bool loop);  // previous page
  void StartClick() {}

  void OnBeginDrag(sph::PointerEventData& eventData) override;
  void OnEndDrag(sph::PointerEventData& eventData) override;

  void Awake() override;
  void Update() override;

  // The content's horizontal position now (canvas units).
  float ContentPosition() const;

 private:
  void LayOut();
  void Compute();
  void UpdateIndicator();
  sph::Transform* Content() const;
};
