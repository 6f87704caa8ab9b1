#pragma once
// Pointer and key input as the game reads it each frame. The primary pointer
// is the mouse or the first finger. A frame's state is filled by an
// InputSource: the window in the desktop build, a ScriptedInput in tests and
// headless runs. Positions are screen pixels, origin bottom-left, y up.
#include <deque>
#include <memory>

#include <glm/glm.hpp>

namespace sph {

enum class KeyCode { None, Escape, Backspace, Space, Return };

struct InputState {
  bool pointerDown = false;  // pressed this frame
  bool pointerHeld = false;  // pressed now
  bool pointerUp = false;    // released this frame
  glm::vec2 pointerPosition{0.0f};
  bool backDown = false;  // the Back key (Escape / Backspace / Android back) went down this frame
  KeyCode keyDown = KeyCode::None;
  bool multiTouchEnabled = true;
  int screenWidth = 720;
  int screenHeight = 1280;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called once at the start of each frame. `state` holds the previous
  // frame's values; the source clears the per-frame edges it does not set.
  virtual void Sample(InputState& state) = 0;
};

// A source driven by code: each call queues an event that takes effect at the
// next frame, one event per frame, in order.
class ScriptedInput final : public InputSource {
 public:
  void Press(glm::vec2 screenPos);
  void MoveTo(glm::vec2 screenPos);
  void Release();
  void Back();
  // Press now, release in the following frame.
  void Tap(glm::vec2 screenPos) {
    Press(screenPos);
    Release();
  }
  bool Idle() const { return events_.empty(); }
  void Sample(InputState& state) override;

 private:
  struct Event {
    enum Kind { PRESS, MOVE, RELEASE, BACK } kind;
    glm::vec2 pos{0.0f};
  };
  std::deque<Event> events_;
};

class Input {
 public:
  // Button 0 is the primary pointer; other buttons read as not pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec3 mousePosition();  // z is 0
  static bool GetKeyDown(KeyCode key);
  static bool BackDown();  // Escape or Backspace this frame
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static InputState* State();
};

// Strips along the screen's bottom and top edges that something drawn over
// the game keeps for itself (a banner ad while one is loaded and shown),
// screen pixels. The interface lays itself out in what is left, as a phone's
// safe area keeps clear of a notch.
struct ScreenInsets {
  float bottom = 0.0f;
  float top = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // The current engine's covered strips for its screen size (none without an engine).
  static ScreenInsets insets();
};

}  // namespace sph
