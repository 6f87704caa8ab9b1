#pragma once
// A push button: its click listeners run when a press that began on it is
// released over it while it is active and interactable.
#include <cstdint>

#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sph {

class Button : public Selectable, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UiEvent<>;
  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // How many clicks have gone through to the listeners by the pointer.
  uint64_t clickCount() const { return clicks_; }

 private:
  uint64_t clicks_ = 0;
};

}  // namespace sph
