// Renders frames in a real window under a virtual X display and checks the
// screenshot. The window runs in a child process (this test binary again,
// filtered to the helper below) so a display or driver problem cannot take
// the test runner down; a machine that cannot make a GL context skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "frontend/DesktopLoop.h"
#include "platform/image/PngFile.h"
#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace sph {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

void Touch(const std::string& path) { std::ofstream(path) << "1"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

MeshRenderer* Shape(const char* name, MeshKind kind, glm::vec3 position, glm::vec3 scale, glm::vec4 colour,
                    std::optional<int> label = std::nullopt) {
  GameObject* go = CreateObject(name);
  go->transform()->SetPosition(position);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>(kind);
  r->material().color = colour;
  r->material().numberLabel = label;
  return r;
}

// A small course: camera behind the player's ball, a road on the ground,
// pipes at the sides and balls of every value ahead.
void BuildCourse(Engine&) {
  GameObject* cam = CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 5.5f, -7});
  cam->transform()->LookAt({0, 0, 5});
  cam->AddComponent<Camera>()->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  GameObject* sun = CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  Shape("Ground", MeshKind::PLANE, {0, -0.02f, 40}, {120, 1, 120}, {0.36f, 0.62f, 0.38f, 1});
  for (int i = 0; i < 24; ++i)
    Shape("Road", MeshKind::BOX, {0, -0.25f, -4.0f + 4.0f * i}, {4, 0.5f, 4},
          i % 2 ? glm::vec4(0.82f, 0.8f, 0.78f, 1) : glm::vec4(0.7f, 0.68f, 0.66f, 1))
        ->material()
        .mainTexture = i < 8 ? "road_asphalt" : i < 16 ? "road_stripes" : "road_checker";
  GameObject* sparks = CreateObject("Sparks");
  sparks->transform()->SetPosition({1.5f, 1.0f, 6});
  sparks->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->main.startColor = {1.0f, 0.9f, 0.3f, 0.9f};
  ps->main.startSize = FloatRange(0.15f, 0.3f);
  ps->main.startSpeed = 3.0f;
  ps->main.startLifetime = 1.5f;
  ps->main.gravityModifier = 0.3f;
  ps->emission.rateOverTime = 40.0f;
  ps->shape.radius = 0.2f;
  ps->Play();
  for (int i = 0; i < 12; ++i)
    Shape("Pipe", MeshKind::CYLINDER, {i % 2 ? 2.6f : -2.6f, 0.6f, 2.0f + 4.0f * i}, {0.5f, 1.2f, 0.5f},
          {0.55f, 0.57f, 0.62f, 1});
  Shape("Player", MeshKind::SPHERE, {0, 0.5f, 0}, glm::vec3(1), glm::vec4(1), 2);
  Shape("Shadow", MeshKind::DISC, {0, 0.01f, 0}, {1.1f, 1, 1.1f}, {0, 0, 0, 0.35f});
  for (int k = 1; k < 11; ++k)
    Shape("Ball", MeshKind::SPHERE, {k % 2 ? -1.0f : 1.0f, 0.4f, 3.0f + 2.2f * k}, glm::vec3(0.8f), glm::vec4(1),
          2 << k);
}

GameObject* UiNode(const char* name, Transform* parent, glm::vec2 centre, glm::vec2 size) {
  GameObject* o = CreateUiObject(name, parent);
  RectTransform* rt = EnsureRectTransform(o);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(centre);
  return o;
}

// A head bar with a gold count and a play button over the course.
void BuildInterface() {
  GameObject* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bar = UiNode("HeadBar", canvas->transform(), {360, 1220}, {680, 90});
  bar->AddComponent<Image>()->color = {0.12f, 0.14f, 0.2f, 0.8f};
  auto* gold = UiNode("Gold", bar->transform(), {340, 45}, {600, 80})->AddComponent<Text>();
  gold->text = "Gold 1280";
  gold->fontSize = 44;
  gold->alignment = TextAnchor::MIDDLE_CENTER;
  GameObject* play = UiNode("PlayButton", canvas->transform(), {360, 1060}, {320, 110});
  Image* button = play->AddComponent<Image>();
  button->sprite = "btn_orange";  // not in the theme: a plain box of its own colour
  button->color = {1.0f, 0.55f, 0.15f, 1.0f};
  play->AddComponent<Button>();
  auto* label = UiNode("Label", play->transform(), {160, 55}, {320, 110})->AddComponent<Text>();
  label->text = "PLAY";
  label->fontSize = 56;
  label->fontStyle = Text::FontStyle::BOLD;
  label->alignment = TextAnchor::MIDDLE_CENTER;
  Toast::Show("Loading ads timeout", ToastPosition::MIDDLE, 60.0);
}

// Run only as the child of the test below.
TEST(FrontendSmoke, ChildRendersScreenshot) {
  const char* out = std::getenv("SPH_FRONTEND_SMOKE_OUT");
  if (!out) GTEST_SKIP() << "helper process of FrontendSmoke.RendersNonBlankScreenshot";
  Touch(std::string(out) + ".ran");
  Engine engine;
  engine.RegisterScene("Course", BuildCourse);
  engine.LoadSceneNow("Course");
  BuildInterface();
  DesktopOptions options;
  options.screenshotPath = out;
  options.frames = 120;
  const int code = RunDesktop(engine, options);
  if (code == DESKTOP_NO_DISPLAY) Touch(std::string(out) + ".nogl");
  EXPECT_NE(code, DESKTOP_FAILED);
}

TEST(FrontendSmoke, RendersNonBlankScreenshot) {
  const bool xvfb = OnPath("xvfb-run");
  if (!xvfb && !std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY and no xvfb-run: window smoke test not run";

  const fs::path dir = fs::temp_directory_path() / ("sph_frontend_smoke_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string png = (dir / "shot.png").string(), log = (dir / "child.log").string();
  std::string cmd = "SPH_FRONTEND_SMOKE_OUT='" + png + "' LIBGL_ALWAYS_SOFTWARE=1 ";
  if (OnPath("timeout")) cmd += "timeout 120 ";
  if (xvfb) cmd += "xvfb-run -a -s '-screen 0 720x1280x24' ";
  cmd += "/proc/" + std::to_string(::getpid()) + "/exe --gtest_filter=FrontendSmoke.ChildRendersScreenshot >'" + log +
         "' 2>&1";
  const int status = std::system(cmd.c_str());

  const bool ran = fs::exists(png + ".ran"), noGl = fs::exists(png + ".nogl"), wrote = fs::exists(png);
  const std::string childLog = ReadAll(log);
  RgbaImage image;
  std::string error;
  const bool read = wrote && PngFile::Read(png, image, &error);
  // SPH_FRONTEND_SMOKE_KEEP=FILE.png keeps the picture for a person to look at.
  if (const char* keep = std::getenv("SPH_FRONTEND_SMOKE_KEEP"); keep && wrote)
    fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
  if (!ran) GTEST_SKIP() << "the virtual display did not start (status " << status << "):\n" << childLog;
  if (noGl) GTEST_SKIP() << "no GL context could be made:\n" << childLog;
  ASSERT_TRUE(wrote) << "the window ran but wrote no screenshot (status " << status << "):\n" << childLog;
  ASSERT_TRUE(read) << error;

  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 1280);
  EXPECT_GE(image.CountColours(), 16) << "a blank or flat frame";
  // The value-2 ball (cyan-green) stands in the lower half, in front of the camera.
  int ballPixels = 0;
  for (int y = image.height / 2; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      if (p[0] < 90 && p[1] > 150 && p[2] > 130 && p[1] - p[0] > 100) ++ballPixels;
    }
  EXPECT_GT(ballPixels, 500);
  // The orange play button and its white bold label, drawn over the 3D view.
  int orange = 0, white = 0;
  for (int y = 1280 - 1115; y < 1280 - 1005; ++y)
    for (int x = 200; x < 520; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      if (p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 80) ++orange;
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
    }
  EXPECT_GT(orange, 15000);
  EXPECT_GT(white, 300) << "the label's glyphs";
}

}  // namespace
}  // namespace sph
