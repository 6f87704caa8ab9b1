// A tap on the play button reaches GameManager::PlayTab the same way in the
// window (real SDL mouse events through the window's input) as in headless
// play (scripted input). Needs a display: without one the test reruns itself
// under xvfb-run when that is installed, and is skipped otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "app/DesktopRunner.h"
#include "app/XvfbRerun.h"
#include "frontend/DesktopLoop.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "scenes/MainScene.h"
#include "tests/scenes/StartScreen.h"

namespace {

constexpr int TAP_FRAME = 150;  // 2.5 s in: the home page is ready for play

uint64_t PlayPanelId() {
  sph::GameObject* o = sph::UiTester::FindControl("PlayPanel");
  return o ? o->InstanceId() : 0;
}

// At `at` pushes a left-button press on the control's centre into SDL's
// queue, and its release three frames later, as the mouse would; with
// `backFirst`, the Escape key 30 frames before.
class MouseTapper final : public sph::EngineSystem {
 public:
  MouseTapper(std::string control, int at, bool backFirst) : control_(std::move(control)), at_(at), back_(backFirst) {}
  void Update(float) override {
    ++frame_;
    if (back_ && frame_ == at_ - 30) {
      SDL_Event k{};
      k.type = SDL_KEYDOWN;
      k.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&k);
      k.type = SDL_KEYUP;
      SDL_PushEvent(&k);
    }
    if (frame_ != at_ && frame_ != at_ + 3) return;
    sph::GameObject* play = sph::UiTester::FindControl(control_);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!play || !window) return;
    sph::EventSystem::For(sph::Engine::Current()).UpdateLayout();
    const glm::vec2 centre = sph::RectTransformOf(play)->ScreenRect().center();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Screen pixels from the bottom-left → window points from the top-left.
    const float sx = static_cast<float>(w) / static_cast<float>(sph::Screen::width());
    const float sy = static_cast<float>(h) / static_cast<float>(sph::Screen::height());
    SDL_Event e{};
    e.type = frame_ == at_ ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = frame_ == at_ ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(centre.x * sx);
    e.button.y = static_cast<int>((static_cast<float>(sph::Screen::height()) - centre.y) * sy);
    SDL_PushEvent(&e);
    pushed_++;
  }
  int pushed_ = 0;
  int frame_ = 0;

 private:
  std::string control_;
  int at_;
  bool back_;
};

struct TapResult {
  bool playing = false;        // the run started
  bool firedOnPlay = false;    // the last button fired was the play button
};

class WindowTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("LEVEL", 2);  // the runner's home page follows its start screen
    sph::Log::SetEcho(false);
  }
  void TearDown() override {
    sph::Prefs::Close();
    sph::Log::SetEcho(true);
  }
  static TapResult Read(sph::Engine& engine) {
    TapResult r;
    const GameManager* gm = GameManager::instance.Get();
    r.playing = gm && !gm->_isStopped;
    r.firedOnPlay = sph::EventSystem::For(engine).buttonsFired() > 0 &&
                    sph::EventSystem::For(engine).lastFiredButtonId() == PlayPanelId();
    return r;
  }
};

using sph_test::RerunUnderXvfb;

TEST_F(WindowTapTest, APlayTapInTheWindowReachesTheSameHandlerAsInHeadlessPlay) {
  std::string reason;
  if (!sph_app::HasDisplay(reason)) {
    RerunUnderXvfb(reason, "WindowTapTest.APlayTapInTheWindowReachesTheSameHandlerAsInHeadlessPlay");
    return;
  }

  TapResult headless;
  {
    sph::Engine engine;
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
    engine.SetInputSource(std::make_shared<sph::ScriptedInput>());
    ASSERT_TRUE(test_support::PassStartScreen(engine));
    engine.RunFrames(TAP_FRAME, 1.0 / 60.0);
    ASSERT_TRUE(sph::UiTester::Tap("PlayPanel"));
    headless = Read(engine);
  }
  TapResult window;
  {
    sph::Engine engine;
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
    ASSERT_TRUE(test_support::PassStartScreen(engine));
    MouseTapper* tapper = engine.AddSystem<MouseTapper>("PlayPanel", TAP_FRAME, false);
    sph::DesktopOptions o;
    // Screenshot mode runs fixed 1/60 s frames, so the tap lands at the same game time on any machine.
    o.screenshotPath = (std::filesystem::temp_directory_path() /
                        ("sphaera-window-tap-" + std::to_string(getpid()) + ".png")).string();
    o.frames = TAP_FRAME + 30;
    const int rc = sph::RunDesktop(engine, o);
    if (rc == sph::DESKTOP_NO_DISPLAY) GTEST_SKIP() << "the window could not be opened";
    ASSERT_EQ(rc, sph::DESKTOP_OK);
    ASSERT_EQ(tapper->pushed_, 2);
    window = Read(engine);
    std::filesystem::remove(o.screenshotPath);
  }
  EXPECT_TRUE(headless.playing);
  EXPECT_TRUE(headless.firedOnPlay);
  EXPECT_EQ(window.playing, headless.playing);
  EXPECT_EQ(window.firedOnPlay, headless.firedOnPlay);
}

TEST_F(WindowTapTest, YesInTheExitDialogClosesTheWindow) {
  std::string reason;
  if (!sph_app::HasDisplay(reason)) {
    RerunUnderXvfb(reason, "WindowTapTest.YesInTheExitDialogClosesTheWindow");
    return;
  }
  constexpr int LIMIT = 600;
  sph::Engine engine;
  MainScene::Register(engine);
  engine.LoadSceneNow(MainScene::NAME);
  ASSERT_TRUE(test_support::PassStartScreen(engine));
  GameManager::quitRequested = false;
  // Escape at frame 150 opens the dialog, the mouse taps "yes" at 180.
  MouseTapper* tapper = engine.AddSystem<MouseTapper>("PopupExitDialog/yesBtn", TAP_FRAME + 30, true);
  sph_app::CommandLine cl;
  cl.screenshot = (std::filesystem::temp_directory_path() /
                   ("sphaera-window-quit-" + std::to_string(getpid()) + ".png")).string();
  std::filesystem::remove(cl.screenshot);
  cl.frames = LIMIT;
  const int rc = sph_app::RunInWindow(engine, cl);
  if (rc == sph::DESKTOP_NO_DISPLAY) GTEST_SKIP() << "the window could not be opened";
  EXPECT_EQ(rc, sph::DESKTOP_OK);
  EXPECT_EQ(tapper->pushed_, 2);
  EXPECT_TRUE(GameManager::quitRequested);
  EXPECT_LT(tapper->frame_, TAP_FRAME + 40);  // the loop ended right after the tap, not at LIMIT
  EXPECT_FALSE(std::filesystem::exists(cl.screenshot));
  std::filesystem::remove(cl.screenshot);
  GameManager::quitRequested = false;
}

}  // namespace
