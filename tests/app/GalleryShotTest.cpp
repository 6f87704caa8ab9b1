// The gallery's home-page script played in a window under a virtual display:
// the shot holds the interface (it differs from the same frame with the
// interface hidden) and the icon font's glyphs reached the screen (the
// settings and shop buttons hold their icons' white inside their fills).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/DesktopRunner.h"
#include "app/ScenarioScript.h"
#include "app/WindowScriptRunner.h"
#include "app/XvfbRerun.h"
#include "frontend/DesktopLoop.h"
#include "platform/image/PngFile.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "scenes/MainScene.h"

namespace {

namespace fs = std::filesystem;

// Hides the interface at the end of every frame, before the window draws it,
// once the script has passed the start screen (whose button it taps).
class HideInterface final : public sph::EngineSystem {
 public:
  void EndOfFrame() override {
    if (!started_) {
      const sph::GameObject* cover = sph::UiTester::FindControl("firstImg");
      started_ = cover && !cover->activeInHierarchy();
      if (!started_) return;
    }
    if (sph::GameObject* canvas = sph::GameObject::Find("Canvas")) canvas->SetActive(false);
  }

 private:
  bool started_ = false;
};

struct Shot {
  sph::RgbaImage image;
  sph::Rect setting, shop;  // the buttons' screen rectangles (bottom-left origin)
};

// Plays the home script in a fresh game; the shot lands in the current folder.
Shot Play(const std::vector<sph_app::ScenarioCommand>& script, bool hideInterface) {
  Shot shot;
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", 2);  // as the script's own arguments ask
  sph::LogCapture log;
  sph::Engine engine;
  auto input = std::make_shared<sph::ScriptedInput>();
  engine.SetInputSource(input);
  MainScene::Register(engine);
  engine.LoadSceneNow(MainScene::NAME);
  GameManager::quitRequested = false;
  if (hideInterface) engine.AddSystem<HideInterface>();
  sph_app::CommandLine cl;
  std::string failure;
  const int rc = sph_app::RunScriptInWindow(engine, cl, script, input, log, failure);
  EXPECT_EQ(rc, sph::DESKTOP_OK) << failure;
  if (!hideInterface) {
    shot.setting = sph::RectTransformOf(sph::UiTester::FindControl("SettingBtn"))->ScreenRect();
    shot.shop = sph::RectTransformOf(sph::UiTester::FindControl("ShopBtn"))->ScreenRect();
  }
  std::string error;
  EXPECT_TRUE(sph::PngFile::Read("home.png", shot.image, &error)) << error;
  fs::remove("home.png");
  sph::Prefs::Close();
  return shot;
}

// Pixels in the middle 40 % of `r` (away from the outline) that are white,
// and that are the fill's hue (`fill` is the channel that leads in it).
struct Count {
  int white = 0, fill = 0, differ = 0;
};
Count Inspect(const sph::RgbaImage& image, const sph::RgbaImage* other, sph::Rect r, int fillChannel) {
  Count c;
  const glm::vec2 lo = r.center() - r.size() * 0.2f, hi = r.center() + r.size() * 0.2f;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      const size_t i = (static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
      const uint8_t* p = &image.pixels[i];
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++c.white;
      const int lead = p[fillChannel], rest = (p[0] + p[1] + p[2] - lead) / 2;
      if (lead > rest + 60) ++c.fill;
      if (other) {
        const uint8_t* q = &other->pixels[i];
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++c.differ;
      }
    }
  return c;
}

TEST(GalleryShotTest, TheHomeShotHoldsTheInterfaceAndItsIcons) {
  std::string reason;
  if (!sph_app::HasDisplay(reason)) {
    sph_test::RerunUnderXvfb(reason, "GalleryShotTest.TheHomeShotHoldsTheInterfaceAndItsIcons");
    return;
  }
  const fs::path scriptPath = fs::path(SPHAERA_ASSETS_DIR) / ".." / "tests" / "gallery" / "home.scn";
  std::ifstream in(scriptPath);
  ASSERT_TRUE(in) << scriptPath;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<sph_app::ScenarioCommand> script;
  std::string error;
  ASSERT_TRUE(sph_app::ParseScenario(text.str(), script, error)) << error;

  const fs::path dir = fs::temp_directory_path() / ("sphaera-gallery-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  sph::Log::SetEcho(false);
  const Shot themed = Play(script, false);
  const Shot plain = Play(script, true);
  sph::Log::SetEcho(true);
  fs::current_path(previous);
  fs::remove_all(dir);
  ASSERT_EQ(themed.image.width, 720);
  ASSERT_EQ(plain.image.height, themed.image.height);

  // Blue gear button and purple cart button, each with its white glyph.
  const std::pair<sph::Rect, int> buttons[] = {{themed.setting, 2}, {themed.shop, 2}};
  for (const auto& [rect, channel] : buttons) {
    const Count on = Inspect(themed.image, &plain.image, rect, channel);
    const Count off = Inspect(plain.image, nullptr, rect, channel);
    const int area = static_cast<int>(rect.size().x * rect.size().y * 0.16f);
    EXPECT_GT(on.differ, area / 2) << "the button is drawn over the scene";
    EXPECT_GT(on.white, area / 10) << "its icon's white";
    EXPECT_GT(on.fill, area / 10) << "its fill around the icon";
    EXPECT_LT(off.white, on.white / 4) << "the plain scene has no such white there";
  }
}

}  // namespace
