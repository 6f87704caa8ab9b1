/*
 * Feeds hand-made SDL events to a DesktopLoop and checks what comes out: pause and focus callbacks
 * in the engine, suspension, redraw requests, frame times and the quit flag. The tests open no
 * window, because events are plain structs handed to HandleEvent and the times are passed in as
 * counter values. The last test covers reading a window size from text.
 */
#include "frontend/DesktopLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sph {
namespace {

struct AppEvents : Component {
  // Must point at a list before the first event arrives, as both callbacks write through it.
  std::vector<std::string>* log = nullptr;
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
};

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}

TEST(DesktopLoop, WindowLifeBecomesApplicationPauseAndFocusOncePerChange) {
  Engine engine;
  std::vector<std::string> log;
  engine.CreateObject("App")->AddComponent<AppEvents>()->log = &log;
  DesktopLoop loop(engine);
  SdlInputSource input;
  // The second FOCUS_LOST and the SHOWN after RESTORED change no state, so six events leave four
  // log entries.
  for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                     SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED})
    loop.HandleEvent(WindowEvent(kind), input);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(engine.IsApplicationPaused());
  EXPECT_FALSE(loop.quitRequested());

  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  loop.HandleEvent(background, input);
  EXPECT_TRUE(loop.suspended());
  EXPECT_TRUE(engine.IsApplicationPaused());
}

TEST(DesktopLoop, AHiddenWindowIsSuspendedAndALostPictureIsDrawnAgain) {
  Engine engine;
  DesktopLoop loop(engine);
  SdlInputSource input;
  // A fresh loop has lost no picture, so the true further down comes from hiding and showing the
  // window.
  EXPECT_FALSE(loop.TakeRedraw());
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_HIDDEN), input);
  EXPECT_TRUE(loop.suspended());
  EXPECT_TRUE(engine.IsApplicationPaused());
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SHOWN), input);
  EXPECT_FALSE(loop.suspended());
  EXPECT_TRUE(loop.TakeRedraw());
  EXPECT_FALSE(loop.TakeRedraw()) << "once per loss";
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED), input);
  EXPECT_TRUE(loop.TakeRedraw());
}

TEST(DesktopLoop, ResumingDoesNotCountTheTimeAway) {
  Engine engine;
  DesktopLoop loop(engine);
  SdlInputSource input;
  loop.NextFrameSeconds(1000, 1000);
  // 20 ticks at 1000 a second are 0.02 s.
  EXPECT_DOUBLE_EQ(loop.NextFrameSeconds(1020, 1000), 0.02);
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), input);
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), input);
  // Measured from the last frame this would be (90000 - 1020) / 1000 = 88.98 s; the pause makes
  // the next frame count as a first one.
  EXPECT_DOUBLE_EQ(loop.NextFrameSeconds(90000, 1000), FrameClock::FIRST_FRAME_SECONDS);
}

TEST(DesktopLoop, CloseAndQuitEndTheLoop) {
  for (bool viaWindow : {false, true}) {
    Engine engine;
    DesktopLoop loop(engine);
    SdlInputSource input;
    SDL_Event e{};
    e.type = SDL_QUIT;
    loop.HandleEvent(viaWindow ? WindowEvent(SDL_WINDOWEVENT_CLOSE) : e, input);
    EXPECT_TRUE(loop.quitRequested());
  }
}

TEST(DesktopOptions, ParseSize) {
  struct Case {
    const char* text;
    std::optional<glm::ivec2> size;
  };
  // Both sides must be present, positive and below a limit that 99999 exceeds, with nothing after
  // the second number. The separator may be a small or a capital x.
  const Case cases[] = {{"720x1280", glm::ivec2(720, 1280)}, {"1080X1920", glm::ivec2(1080, 1920)},
                        {"720", std::nullopt},  {"x1280", std::nullopt},   {"720x", std::nullopt},
                        {"0x100", std::nullopt}, {"-5x100", std::nullopt}, {"720x1280px", std::nullopt},
                        {"99999x100", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(DesktopOptions::ParseSize(c.text), c.size) << '"' << c.text << '"';
}

}  // namespace
}  // namespace sph
