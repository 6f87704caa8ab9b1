/*
 * Tracks whether a control is held down and derives its look from that. Only the press flag and
 * the interactable flag are stored here; the selection state is worked out anew at each call, and
 * the tint and sprite follow from it, so there is no cached look to refresh.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sph {

void Selectable::Awake() { EnsureRectTransform(gameObject()); }

Graphic* Selectable::StateGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

// Forgets the press, so a control disabled while held does not come back looking pressed.
void Selectable::OnDisable() { pointerDown_ = false; }

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

bool Selectable::IsPressed() const { return pointerDown_ && isActiveAndEnabled(); }

SelectionState Selectable::CurrentSelectionState() const {
  // Tested before the press, so a control that stops being interactable while held shows as
  // disabled at once.
  if (!IsInteractable()) return SelectionState::DISABLED;
  if (IsPressed()) return SelectionState::PRESSED;
  return SelectionState::NORMAL;
}

glm::vec4 Selectable::DisplayedTint() const {
  if (transition != Transition::COLOR_TINT) return glm::vec4(1.0f);
  glm::vec4 c;
  switch (CurrentSelectionState()) {
    case SelectionState::DISABLED: c = colors.disabledColor; break;
    case SelectionState::PRESSED: c = colors.pressedColor; break;
    case SelectionState::HIGHLIGHTED: c = colors.highlightedColor; break;
    case SelectionState::SELECTED: c = colors.selectedColor; break;
    default: c = colors.normalColor; break;
  }
  // The multiplier scales alpha as well: 0.5 with a multiplier of 2 becomes 1.
  return c * colors.colorMultiplier;
}

std::string Selectable::DisplayedSprite() const {
  // The cast gives null for a missing graphic or one that is not an Image, and the own sprite is
  // then empty.
  const auto* image = dynamic_cast<const Image*>(StateGraphic());
  std::string own = image ? image->sprite : std::string();
  if (transition != Transition::SPRITE_SWAP) return own;
  const std::string* swap = nullptr;
  switch (CurrentSelectionState()) {
    case SelectionState::DISABLED: swap = &spriteState.disabledSprite; break;
    case SelectionState::PRESSED: swap = &spriteState.pressedSprite; break;
    case SelectionState::HIGHLIGHTED: swap = &spriteState.highlightedSprite; break;
    case SelectionState::SELECTED: swap = &spriteState.selectedSprite; break;
    default: break;
  }
  return swap && !swap->empty() ? *swap : own;
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

}  // namespace sph
