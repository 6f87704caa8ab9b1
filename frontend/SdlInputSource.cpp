#include "frontend/SdlInputSource.h"

#include <algorithm>

namespace sph {

void SdlInputSource::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  SetWindowSize(windowPoints, drawablePixels, PlayArea{{0, 0}, glm::max(drawablePixels, glm::ivec2(1))});
}

void SdlInputSource::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, const PlayArea& area) {
  window_ = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
  drawable_ = glm::max(glm::vec2(drawablePixels), glm::vec2(1.0f));
  area_ = area;
}

glm::vec2 SdlInputSource::MousePixel(int x, int y) const {
  // Pixel rows count from 0 at the top; the bottom row is y 0.
  const glm::vec2 px = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * drawable_ / window_;
  return {px.x, drawable_.y - 1.0f - px.y};
}

glm::vec2 SdlInputSource::FingerPixel(float x, float y) const { return {x * drawable_.x, (1.0f - y) * drawable_.y}; }

glm::vec2 SdlInputSource::ToArea(glm::vec2 p) const {
  const glm::vec2 size(area_.size);
  const glm::vec2 local = p - glm::vec2(area_.origin);
  return {std::clamp(local.x, 0.0f, size.x - 1.0f), std::clamp(local.y, 0.0f, size.y - 1.0f)};
}

glm::vec2 SdlInputSource::MouseToScreen(int x, int y) const { return ToArea(MousePixel(x, y)); }

glm::vec2 SdlInputSource::FingerToScreen(float x, float y) const {
  const glm::vec2 p = FingerPixel(std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f));
  // A finger on the last column or row is on the screen's edge, not past it.
  const glm::vec2 local = p - glm::vec2(area_.origin);
  return glm::clamp(local, glm::vec2(0.0f), glm::vec2(area_.size));
}

bool SdlInputSource::MouseInPlay(int x, int y) const { return area_.Contains(MousePixel(x, y)); }

bool SdlInputSource::FingerInPlay(float x, float y) const {
  const glm::vec2 p = FingerPixel(x, y);
  const glm::vec2 lo(area_.origin), hi = lo + glm::vec2(area_.size);
  return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

bool SdlInputSource::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as synthesised mouse events; the finger events carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return false;
      const glm::vec2 p = MouseToScreen(e.button.x, e.button.y);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == held_) return true;  // a second down without an up (window regained mid-click)
      if (down && !MouseInPlay(e.button.x, e.button.y)) return true;  // on a side band: nothing to press
      Queue(down ? Event::PRESS : Event::RELEASE, p);
      held_ = down;
      lastPos_ = p;
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
      lastPos_ = MouseToScreen(e.motion.x, e.motion.y);
      Queue(Event::MOVE, lastPos_);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // mouse seen as touch
      const glm::vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (held_) return true;  // a second finger, or a finger while the mouse is down
        if (!FingerInPlay(e.tfinger.x, e.tfinger.y)) return true;  // on a side band
        finger_ = e.tfinger.fingerId;
        held_ = true;
        Queue(Event::PRESS, p);
      } else if (finger_ && *finger_ == e.tfinger.fingerId) {
        if (e.type == SDL_FINGERUP) {
          finger_.reset();
          held_ = false;
          Queue(Event::RELEASE, p);
        } else {
          Queue(Event::MOVE, p);
        }
      }
      lastPos_ = finger_ ? p : lastPos_;
      return true;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) return true;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          backPending_ = true;
          if (keyPending_ == KeyCode::None) keyPending_ = KeyCode::Escape;
          return true;
        case SDLK_BACKSPACE:
          backPending_ = true;
          if (keyPending_ == KeyCode::None) keyPending_ = KeyCode::Backspace;
          return true;
        case SDLK_SPACE:
          if (keyPending_ == KeyCode::None) keyPending_ = KeyCode::Space;
          return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (keyPending_ == KeyCode::None) keyPending_ = KeyCode::Return;
          return true;
        default:
          return false;
      }
    }
    case SDL_WINDOWEVENT:
      // A press that loses the window never sees its release: end it here so
      // the game does not read a pointer held forever.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && held_) {
        held_ = false;
        finger_.reset();
        Queue(Event::RELEASE, lastPos_);
      }
      return false;
    default:
      return false;
  }
}

void SdlInputSource::Sample(InputState& state) {
  state.pointerDown = false;
  state.pointerUp = false;
  state.backDown = backPending_;
  state.keyDown = keyPending_;
  state.screenWidth = area_.size.x;
  state.screenHeight = area_.size.y;
  backPending_ = false;
  keyPending_ = KeyCode::None;
  while (!events_.empty()) {
    const Event ev = events_.front();
    events_.pop_front();
    state.pointerPosition = ev.pos;
    if (ev.kind == Event::PRESS) {
      state.pointerDown = true;
      state.pointerHeld = true;
      break;
    }
    if (ev.kind == Event::RELEASE) {
      state.pointerUp = true;
      state.pointerHeld = false;
      break;
    }
  }
}

}  // namespace sph
