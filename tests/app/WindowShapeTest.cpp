// The game in a landscape window and in one taller than any phone: the
// portrait play area stands inside the window with bands around it, the
// head bar lies inside the window, a press on a band presses nothing, and a
// tap on the play button, made with real SDL mouse events in window points,
// reaches its handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "app/DesktopRunner.h"
#include "app/XvfbRerun.h"
#include "frontend/DesktopLoop.h"
#include "frontend/PlayArea.h"
#include "platform/Engine.h"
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

constexpr int BAND_FRAME = 150;  // 2.5 s in: the home page is ready for play
constexpr int TAP_FRAME = 170;

// Pushes a mouse click at a window point (top-left origin) into SDL's queue,
// its release three frames later.
void Click(int frame, int at, glm::ivec2 point) {
  if (frame != at && frame != at + 3) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return;
  SDL_Event e{};
  e.type = frame == at ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = frame == at ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = point.x;
  e.button.y = point.y;
  SDL_PushEvent(&e);
}

// Clicks a band first, then the play button's centre mapped into the window
// through the play area; records what the game saw in between.
class ShapeProbe final : public sph::EngineSystem {
 public:
  explicit ShapeProbe(glm::ivec2 band) : band_(band) {}
  void Update(float) override {
    ++frame_;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    area = sph::PlayArea::For({w, h});
    window_ = {w, h};
    Click(frame_, BAND_FRAME, band_);
    if (frame_ == 1) firedAtStart_ = sph::EventSystem::For(sph::Engine::Current()).buttonsFired();
    if (frame_ == TAP_FRAME - 1)
      firedBeforeTap = static_cast<int>(sph::EventSystem::For(sph::Engine::Current()).buttonsFired() - firedAtStart_);
    if (frame_ == TAP_FRAME || frame_ == TAP_FRAME + 3) {
      sph::EventSystem::For(sph::Engine::Current()).UpdateLayout();
      const glm::vec2 c = sph::RectTransformOf(sph::UiTester::FindControl("PlayPanel"))->ScreenRect().center();
      Click(frame_, TAP_FRAME, {area.origin.x + static_cast<int>(c.x), h - 1 - (area.origin.y + static_cast<int>(c.y))});
      head = sph::RectTransformOf(sph::UiTester::FindControl("HeadBar"))->ScreenRect();
      screen = {sph::Screen::width(), sph::Screen::height()};
    }
  }
  sph::PlayArea area;
  glm::ivec2 window_{0}, screen{0};
  sph::Rect head;
  int firedBeforeTap = -1;

 private:
  glm::ivec2 band_;
  int frame_ = 0;
  uint64_t firedAtStart_ = 0;  // the start screen's button, pressed before the window opened
};

class WindowShapeTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(WindowShapeTest, ThePlayAreaKeepsEveryControlInsideAndTappable) {
  const glm::ivec2 size = GetParam();
  const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
  std::string reason;
  if (!sph_app::HasDisplay(reason)) {
    const std::string test = "*WindowShapeTest.ThePlayAreaKeepsEveryControlInsideAndTappable/" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(
                                 std::string("ThePlayAreaKeepsEveryControlInsideAndTappable/").size());
    sph_test::RerunUnderXvfb(reason, test, "2200x2200");
    return;
  }
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", 2);  // the runner's home page follows its start screen
  sph::Log::SetEcho(false);
  sph::Engine engine;
  MainScene::Register(engine);
  engine.LoadSceneNow(MainScene::NAME);
  ASSERT_TRUE(test_support::PassStartScreen(engine));
  GameManager::quitRequested = false;
  // A band lies left of a landscape area, above a very tall one.
  const bool wide = size.x * 16 > size.y * 9;
  ShapeProbe* probe = engine.AddSystem<ShapeProbe>(wide ? glm::ivec2(8, size.y / 2) : glm::ivec2(size.x / 2, 8));
  sph::DesktopOptions o;
  o.width = size.x;
  o.height = size.y;
  o.screenshotPath = (std::filesystem::temp_directory_path() /
                      ("sphaera-shape-" + name + "-" + std::to_string(getpid()) + ".png")).string();
  o.frames = TAP_FRAME + 20;
  const int rc = sph::RunDesktop(engine, o);
  sph::Log::SetEcho(true);
  if (rc == sph::DESKTOP_NO_DISPLAY) GTEST_SKIP() << "the window could not be opened";
  ASSERT_EQ(rc, sph::DESKTOP_OK);
  std::filesystem::remove(o.screenshotPath);

  ASSERT_EQ(probe->window_, size) << "the window opened at the size asked for";
  EXPECT_EQ(probe->screen, probe->area.size) << "the game's screen is the play area";
  EXPECT_TRUE(wide ? probe->area.size.x < size.x : probe->area.size.y < size.y) << "bands where the window is too " << (wide ? "wide" : "tall");
  EXPECT_GE(probe->head.min().x, 0.0f);
  EXPECT_GE(probe->head.min().y, 0.0f);
  EXPECT_LE(probe->head.max().x, static_cast<float>(probe->area.size.x));
  EXPECT_LE(probe->head.max().y, static_cast<float>(probe->area.size.y));
  EXPECT_GT(probe->head.min().y, probe->area.size.y * 0.85f) << "the head bar stays at the top";
  EXPECT_EQ(probe->firedBeforeTap, 0) << "a press on the band pressed nothing";
  const GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->_isStopped) << "the play tap started the run";
  EXPECT_EQ(sph::EventSystem::For(engine).lastFiredButtonId(), sph::UiTester::FindControl("PlayPanel")->InstanceId());
  sph::Prefs::Close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 2000)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
