#pragma once
// The language switch of a settings panel: each tap moves the player's choice
// on ("system" → English → every language shipped → "system" …), stores it
// and shows the game in it at once. The label names the choice: the
// language in itself ("Deutsch"), or "System" (translated) for following the
// device; a compact switch (the follow scene's round button) shows the code
// ("DE") or "AUTO".
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Text;
}

class LanguageSwitch : public sph::Component {
 public:
  sph::Ref<sph::Text> label;
  bool compact = false;

  void Start() override;
  void Tap();
  // Writes the stored choice into the label.
  void ShowChoice();
};
