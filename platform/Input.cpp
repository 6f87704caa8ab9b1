/*
 * Plays back queued pointer and Back events, and answers the static input and screen queries from
 * the current engine's InputState. Without an engine, buttons and keys read as not pressed, the
 * pointer is at zero and the screen is 720 by 1280.
 */
#include "platform/Input.h"

#include "platform/Engine.h"

namespace sph {

void ScriptedInput::Press(glm::vec2 p) { events_.push_back({Event::PRESS, p}); }
void ScriptedInput::MoveTo(glm::vec2 p) { events_.push_back({Event::MOVE, p}); }
void ScriptedInput::Release() { events_.push_back({Event::RELEASE, {}}); }
void ScriptedInput::Back() { events_.push_back({Event::BACK, {}}); }

void ScriptedInput::Sample(InputState& s) {
  // The edges are cleared even when the queue is empty, so each lasts one frame, while pointerHeld
  // and the position carry over. A Tap therefore gives down and held in one frame, then up in the
  // next.
  s.pointerDown = s.pointerUp = s.backDown = false;
  s.keyDown = KeyCode::None;
  if (events_.empty()) return;
  Event e = events_.front();
  events_.pop_front();
  switch (e.kind) {
    case Event::PRESS:
      s.pointerPosition = e.pos;
      // A second press without a release moves the pointer but gives no new down edge; likewise, a
      // release gives an up edge only if the pointer was held.
      s.pointerDown = !s.pointerHeld;
      s.pointerHeld = true;
      break;
    case Event::MOVE: s.pointerPosition = e.pos; break;
    case Event::RELEASE:
      s.pointerUp = s.pointerHeld;
      s.pointerHeld = false;
      break;
    case Event::BACK:
      s.backDown = true;
      s.keyDown = KeyCode::Escape;
      break;
  }
}

InputState* Input::State() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->InputFrame() : nullptr;
}

bool Input::GetMouseButtonDown(int b) { return b == 0 && State() && State()->pointerDown; }
bool Input::GetMouseButton(int b) { return b == 0 && State() && State()->pointerHeld; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && State() && State()->pointerUp; }
glm::vec3 Input::mousePosition() {
  return State() ? glm::vec3(State()->pointerPosition, 0.0f) : glm::vec3(0.0f);
}
bool Input::GetKeyDown(KeyCode key) {
  if (!State()) return false;
  // Both keys share the one back flag, so a Back event reads as Escape and as Backspace.
  if (key == KeyCode::Escape || key == KeyCode::Backspace) return State()->backDown;
  return State()->keyDown == key;
}
bool Input::BackDown() { return State() && State()->backDown; }
bool Input::multiTouchEnabled() { return State() ? State()->multiTouchEnabled : true; }
void Input::SetMultiTouchEnabled(bool on) {
  if (State()) State()->multiTouchEnabled = on;
}

int Screen::width() { return Input::State() ? Input::State()->screenWidth : 720; }
int Screen::height() { return Input::State() ? Input::State()->screenHeight : 1280; }
ScreenInsets Screen::insets() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->CoveredInsets() : ScreenInsets{};
}
void Screen::SetSize(int w, int h) {
  // Without an engine there is no state to hold the size, so the call does nothing.
  if (Input::State()) {
    Input::State()->screenWidth = w;
    Input::State()->screenHeight = h;
  }
}

}  // namespace sph
