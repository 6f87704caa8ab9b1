/*
 * Records the component's own object on creation and destroys it on close.
 */
#include "screens/BaseUI.h"

#include "platform/Engine.h"

void BaseUI::Awake() { UIObj = gameObject(); }

void BaseUI::OnClose() {
  if (UIObj) sph::Destroy(UIObj.Get());
}
