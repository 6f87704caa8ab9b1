/*
 * Passes a pointer click on to the listeners if the button is active and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace sph {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ++clicks_;
  if (EventSystem* es = gameObject()->engine()->GetSystem<EventSystem>()) es->NoteButtonFired(*gameObject());
  // Last, so listeners already see the new count.
  onClick.Invoke();
}

}  // namespace sph
