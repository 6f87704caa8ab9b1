/*
 * Feeds hand-made SDL events to SdlInputSource and checks the InputState it gives for each frame.
 * Events go in through HandleEvent and take effect at the next Sample, which the fixture wraps as
 * Next, so the number of Next calls between events is part of each test. Positions come out in
 * drawable pixels with y pointing up, measured from the play area's corner when one is set. The
 * play area's own fitting to a window is checked here too, ahead of the test that combines both.
 */
#include "frontend/SdlInputSource.h"

#include <gtest/gtest.h>

namespace sph {
namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled. SDL marks mouse
// events it made from touches with SDL_TOUCH_MOUSEID in which.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in points
// as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.touchId = touch;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override { input.SetWindowSize({720, 1280}, {720, 1280}); }
  // One call stands for one frame. The same state object is sampled again each time, so an edge
  // left over from the last frame would show up in the tests.
  InputState Next() {
    input.Sample(state);
    return state;
  }
  SdlInputSource input;
  InputState state;
};

TEST_F(SdlInput, ClickWithinOneFrameIsPressThenReleaseWithYFlipped) {
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 0));
  InputState s = Next();
  // Both events came before the first sample, yet the release is held back one frame so that a
  // quick click is still seen as held.
  EXPECT_TRUE(s.pointerDown && s.pointerHeld && !s.pointerUp);
  EXPECT_EQ(s.pointerPosition, glm::vec2(100, 1279));  // top row of the window
  s = Next();
  EXPECT_TRUE(!s.pointerDown && !s.pointerHeld && s.pointerUp);
  s = Next();
  EXPECT_TRUE(!s.pointerDown && !s.pointerHeld && !s.pointerUp);
}

TEST_F(SdlInput, DragMovesAllApplyInOneFrameAndHighDensityScales) {
  input.SetWindowSize({360, 640}, {720, 1280});
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 160));
  // The drawable has 2 pixels a point: x 10 becomes 20, and y 160 becomes 320, flipped to 1279 -
  // 320 = 959.
  EXPECT_EQ(Next().pointerPosition, glm::vec2(20, 959));
  input.HandleEvent(Mouse(SDL_MOUSEMOTION, 50, 320));
  input.HandleEvent(Mouse(SDL_MOUSEMOTION, 60, 320));
  const InputState s = Next();
  EXPECT_TRUE(s.pointerHeld && !s.pointerDown);
  EXPECT_EQ(s.pointerPosition, glm::vec2(120, 639));
}

TEST_F(SdlInput, OnlyTheLeftButtonAndRealMouseEventsCount) {
  EXPECT_FALSE(input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)));
  // SDL can report one touch both as a finger and as a mouse press, and the reverse; refusing the
  // copies keeps a press from counting twice.
  EXPECT_FALSE(input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  EXPECT_FALSE(Next().pointerDown);
}

TEST_F(SdlInput, FirstFingerIsThePrimaryPointerAndOthersAreIgnored) {
  input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // second finger
  InputState s = Next();
  EXPECT_TRUE(s.pointerDown);
  // Fingers flip against the full height: (1 - 0.25) * 1280 = 960, where a mouse at the same
  // height, row 320, gives 959.
  EXPECT_EQ(s.pointerPosition, glm::vec2(180, 960));
  // Lifting the second finger must not release the pointer, which belongs to finger 7.
  input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f));
  s = Next();
  EXPECT_TRUE(s.pointerHeld && !s.pointerUp);
  EXPECT_EQ(s.pointerPosition, glm::vec2(360, 0));
  input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  EXPECT_TRUE(Next().pointerUp);
}

TEST_F(SdlInput, BackKeysAndKeyCodes) {
  struct Case {
    SDL_Keycode key;
    bool back;
    KeyCode code;
  };
  const Case cases[] = {{SDLK_ESCAPE, true, KeyCode::Escape},   {SDLK_BACKSPACE, true, KeyCode::Backspace},
                        {SDLK_AC_BACK, true, KeyCode::Escape},  {SDLK_SPACE, false, KeyCode::Space},
                        {SDLK_RETURN, false, KeyCode::Return},  {SDLK_a, false, KeyCode::None}};
  for (const Case& c : cases) {
    input.HandleEvent(Key(c.key));
    const InputState s = Next();
    EXPECT_EQ(s.backDown, c.back) << SDL_GetKeyName(c.key);
    EXPECT_EQ(s.keyDown, c.code) << SDL_GetKeyName(c.key);
    // No key-up is sent between the samples, so the edge has to clear by itself.
    EXPECT_FALSE(Next().backDown) << "the Back edge lasts one frame";
  }
  input.HandleEvent(Key(SDLK_ESCAPE, 1));  // auto-repeat of a held key
  EXPECT_FALSE(Next().backDown);
}

TEST_F(SdlInput, LosingFocusWhilePressedReleasesThePointer) {
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_TRUE(Next().pointerHeld);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleEvent(lost);
  EXPECT_TRUE(Next().pointerUp);
  // The release the window sends when it comes back changes nothing.
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
  // The pointer was already released by the focus loss, so a second pointerUp here would count as
  // another click.
  const InputState s = Next();
  EXPECT_FALSE(s.pointerUp || s.pointerHeld);
}

}  // namespace
}  // namespace sph

namespace sph {
namespace {

TEST(PlayArea, KeepsThePortraitShapeInAnyWindow) {
  struct Case {
    glm::ivec2 window, origin, size;
  };
  // The largest 9:16 area is centred and rounded down: 720 high gives 405 wide, and (1280 - 405) /
  // 2 = 437.5 becomes 437. An empty window still gets an area of 1 x 1.
  const Case cases[] = {
      {{720, 1280}, {0, 0}, {720, 1280}},     // the reference shape fills the window
      {{1280, 720}, {437, 0}, {405, 720}},    // landscape: bands at the sides
      {{1000, 1280}, {140, 0}, {720, 1280}},  // portrait dragged wider
      {{720, 1560}, {0, 140}, {720, 1280}},   // taller: bands above and below
      {{1080, 1921}, {0, 0}, {1080, 1920}},   // rounded to whole pixels
      {{0, 0}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    const PlayArea a = PlayArea::For(c.window);
    EXPECT_EQ(a.origin, c.origin) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(a.size, c.size) << c.window.x << "x" << c.window.y;
  }
}

TEST_F(SdlInput, ThePlayAreaIsTheScreenAndTheBandsTakeNoPress) {
  // A landscape window, 2 drawable pixels a point: the area is 810 × 1440 at x 875.
  input.SetWindowSize({1280, 720}, {2560, 1440}, PlayArea::For({2560, 1440}));
  // Point 100 is pixel 200, left of the area's edge at 875. The press is dropped, and the release
  // after it must not produce a pointerUp.
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300));  // on the left band
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 300));
  InputState s = Next();
  EXPECT_FALSE(s.pointerDown || s.pointerUp || s.pointerHeld);
  EXPECT_EQ(s.screenWidth, 810);
  EXPECT_EQ(s.screenHeight, 1440);

  input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));  // the window's centre
  s = Next();
  EXPECT_TRUE(s.pointerDown);
  EXPECT_EQ(s.pointerPosition, glm::vec2(1280 - 875, 1439 - 720));
  input.HandleEvent(Mouse(SDL_MOUSEMOTION, 1270, 360));  // dragged out over the right band
  input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 1270, 360));
  s = Next();
  // The press was sampled in the frame before, so this release is reported at once. Unlike a
  // press, a drag may leave the area: pixel 2540 is 1665 from its left edge and is clamped to 809,
  // the last column.
  EXPECT_TRUE(s.pointerUp);
  EXPECT_EQ(s.pointerPosition.x, 809.0f) << "held on the area's edge";

  // 0.02 of 2560 is pixel 51, on the band. The finger does not become the pointer, so lifting it
  // releases nothing.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.02f, 0.5f));  // a finger on the band
  EXPECT_FALSE(Next().pointerDown);
  input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.02f, 0.5f));
  EXPECT_FALSE(Next().pointerUp);
}

}  // namespace
}  // namespace sph
