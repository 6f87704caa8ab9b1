#pragma once
// Base of the controls the player presses (buttons, toggles, sliders): the
// interactable flag, the pressed state the front end draws, and the look for
// each state (a tint or a sprite swap on the target graphic).
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/EventHandlers.h"

namespace sph {

class Graphic;

enum class SelectionState { NORMAL, HIGHLIGHTED, PRESSED, SELECTED, DISABLED };

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
};

// Sprites shown instead of the target image's own for a state; empty keeps it.
struct SpriteState {
  std::string highlightedSprite;
  std::string pressedSprite;
  std::string selectedSprite;
  std::string disabledSprite;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { NONE, COLOR_TINT, SPRITE_SWAP };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  Transition transition = Transition::COLOR_TINT;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object

  // Its own flag and every fading group above it allow input.
  bool IsInteractable() const;
  // Held down by the pointer now.
  bool IsPressed() const;
  SelectionState CurrentSelectionState() const;
  // What the front end draws on the target graphic for the current state: the
  // tint multiplied into its colour, and the sprite (the target image's own
  // unless a sprite swap names one for the state).
  glm::vec4 DisplayedTint() const;
  std::string DisplayedSprite() const;

  // The graphic the state is shown on: targetGraphic, or the object's own.
  Graphic* StateGraphic() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void Awake() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pointerDown_ = false;
};

}  // namespace sph
