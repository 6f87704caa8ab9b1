#pragma once
// Helpers for tests and scenario scripts that work the interface the way a
// player does.
//
// Controls are named by object path or by name: "PopupExitDialog/noBtn"
// matches an object noBtn whose parent is PopupExitDialog, anywhere in the
// hierarchy ("/Canvas/..." must start at a scene root); "noBtn" alone matches
// by name. A shown (active) match is preferred; two shown matches, or two
// hidden ones and no shown one, are ambiguous and match nothing (logged).
//
// Tap presses at the button's rectangle centre, runs a frame, releases, and
// runs another frame, through the engine's input and the event system, so a
// button that is covered, hidden or not interactable does not fire. It drives
// a ScriptedInput: the engine's own if it has one (events already queued on
// it play out first), otherwise a new one that it installs. Tap, TapAt and
// Drag run frames: call them between frames, never from a component.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/GameObject.h"

namespace sph {

class Button;

class UiTester {
 public:
  static constexpr double FRAME_SECONDS = 1.0 / 60.0;

  // Any object by path or name.
  static GameObject* FindControl(std::string_view pathOrName);
  // An object by path or name that has a component T; that component.
  template <class T>
  static T* FindControl(std::string_view pathOrName) {
    GameObject* o = Find(pathOrName, [](const GameObject& g) { return g.GetComponent<T>() != nullptr; });
    return o ? o->GetComponent<T>() : nullptr;
  }
  static Button* FindButton(std::string_view pathOrName);

  // True when the button's click listeners ran because of the tap.
  static bool Tap(std::string_view pathOrName, double frameSeconds = FRAME_SECONDS);
  static bool Tap(Button* button, double frameSeconds = FRAME_SECONDS);
  // A press at a screen point (pixels, origin bottom-left) and its release.
  static void TapAt(glm::vec2 screenPoint, double frameSeconds = FRAME_SECONDS);
  // Press at `from`, move to `to` in `moves` equal steps (one per frame), release.
  static void Drag(glm::vec2 from, glm::vec2 to, int moves = 5, double frameSeconds = FRAME_SECONDS);

  // Why a player could not see all of the control or tap it, or empty when
  // they can: it is shown, its whole rectangle is on the screen and out of
  // the covered strips (a banner), and its centre hits it (or a child).
  static std::string WhyNotClear(GameObject* control);

  // Runs the button's click listeners directly, whatever its state; false when there is no button.
  static bool Click(Button* button);
  static bool Click(std::string_view pathOrName);

 private:
  using Filter = bool (*)(const GameObject&);
  static GameObject* Find(std::string_view pathOrName, Filter filter);
};

}  // namespace sph
