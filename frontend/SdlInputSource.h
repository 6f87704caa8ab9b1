#pragma once
// Input from the window: the left mouse button or the first finger down is
// the primary pointer, Escape, Backspace and the Android back key are the
// Back key. SDL reports positions from the top-left corner, y down; the game
// reads screen pixels from the bottom-left, y up.
//
// The game's screen is the play area (see PlayArea): positions are measured
// from its lower-left corner, a press outside it (on the side bands) is not
// a press, and a drag that leaves it stays on its edge.
//
// Events are queued as they arrive and applied at the next frame, at most one
// press or release per frame, so a click faster than a frame still reads as a
// press in one frame and a release in the next.
#include <deque>
#include <optional>

#include <SDL.h>
#include <glm/glm.hpp>

#include "frontend/PlayArea.h"
#include "platform/Input.h"

namespace sph {

class SdlInputSource final : public InputSource {
 public:
  // Mouse positions come in window points; the screen is the drawable in
  // pixels (they differ on high-density displays).
  // The play area is the whole drawable unless given.
  void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, const PlayArea& area);
  // Takes the pointer and key events it understands; false for any other event.
  bool HandleEvent(const SDL_Event& event);
  void Sample(InputState& state) override;

  // The screen position (bottom-left of the play area) of a mouse position in window points.
  glm::vec2 MouseToScreen(int x, int y) const;
  // The screen position of a finger position normalised to 0..1 from the top-left.
  glm::vec2 FingerToScreen(float x, float y) const;
  // Whether a mouse position or a finger position falls inside the play area.
  bool MouseInPlay(int x, int y) const;
  bool FingerInPlay(float x, float y) const;

 private:
  struct Event {
    enum Kind { PRESS, MOVE, RELEASE } kind;
    glm::vec2 pos;
  };
  void Queue(Event::Kind kind, glm::vec2 pos) { events_.push_back({kind, pos}); }

  glm::vec2 window_{720.0f, 1280.0f};
  glm::vec2 drawable_{720.0f, 1280.0f};
  PlayArea area_{{0, 0}, {720, 1280}};
  // Drawable pixels (origin bottom-left) to play-area pixels, kept on the area.
  glm::vec2 ToArea(glm::vec2 drawablePixel) const;
  glm::vec2 MousePixel(int x, int y) const;
  glm::vec2 FingerPixel(float x, float y) const;
  std::deque<Event> events_;
  bool held_ = false;  // after every queued event
  glm::vec2 lastPos_{0.0f};
  std::optional<SDL_FingerID> finger_;  // the finger that is the primary pointer
  bool backPending_ = false;
  KeyCode keyPending_ = KeyCode::None;
};

}  // namespace sph
