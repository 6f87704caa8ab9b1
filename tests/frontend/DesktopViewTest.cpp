// The view leaves a frame undrawn when it shows what the last drawn frame
// showed, and draws any frame in which something visible changed, only
// where it changed. Needs a window: without a display the test plays itself
// again under xvfb-run.
#include "frontend/DesktopView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/XvfbRerun.h"
#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace sph {
namespace {

struct Stage {
  GameObject* crate = nullptr;
  Image* panel = nullptr;
  Text* gold = nullptr;
};

Stage Build() {
  Stage s;
  GameObject* cam = CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 4, -6});
  cam->transform()->LookAt({0, 0, 4});
  cam->AddComponent<Camera>();
  CreateObject("Sun")->AddComponent<Light>();
  s.crate = CreateObject("Crate");
  s.crate->transform()->SetPosition({0, 0.5f, 4});
  s.crate->AddComponent<MeshRenderer>(MeshKind::BOX);
  GameObject* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = CreateUiObject("Panel", canvas->transform());
  EnsureRectTransform(panel)->SetSizeDelta({300, 100});
  s.panel = panel->AddComponent<Image>();
  GameObject* gold = CreateUiObject("Gold", panel->transform());
  EnsureRectTransform(gold)->SetSizeDelta({300, 100});
  s.gold = gold->AddComponent<Text>();
  s.gold->text = "Gold 10";
  return s;
}

TEST(DesktopView, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  if (!std::getenv("DISPLAY")) {
    sph_test::RerunUnderXvfb("no DISPLAY", "DesktopView.AFrameIsDrawnOnlyWhenWhatItShowsChanged");
    return;
  }
  WindowOptions wo;
  wo.width = 360;
  wo.height = 640;
  wo.vsync = false;
  std::string error;
  std::unique_ptr<DesktopView> view = DesktopView::Open(wo, &error);
  if (!view) GTEST_SKIP() << "no window: " << error;
  Engine engine;
  Stage stage;
  engine.RegisterScene("Stage", [&](Engine&) { stage = Build(); });
  engine.LoadSceneNow("Stage");
  // One frame of the game, then whether the view wants it drawn; a wanted
  // frame is drawn, as the window's loop does.
  const auto frame = [&] {
    view->Sync(nullptr);
    engine.Frame(1.0 / 60.0);
    const bool changed = view->Collect(engine);
    if (changed) view->Render();
    return changed;
  };
  EXPECT_TRUE(frame()) << "the first frame";
  EXPECT_FALSE(frame()) << "nothing changed";
  // The first frame changed in part is drawn all over, on the canvas the
  // next ones are drawn over in part.
  stage.crate->transform()->SetPosition({-0.3f, 0.5f, 4});
  EXPECT_TRUE(frame());

  struct Case {
    const char* what;
    std::function<void()> change;
    bool inPart;  // drawn in boxes short of the whole window
  };
  const Case cases[] = {
      {"a transform", [&] { stage.crate->transform()->SetPosition({0.3f, 0.5f, 4}); }, true},
      {"a mesh's colour", [&] { stage.crate->GetComponent<MeshRenderer>()->material().color.g = 0.5f; }, true},
      {"a text", [&] { stage.gold->text = "Gold 11"; }, true},
      {"an image's colour", [&] { stage.panel->color.a = 0.5f; }, true},
      {"a hidden object", [&] { stage.crate->SetActive(false); }, false},
      {"a toast shown", [] { Toast::Show("Saved", ToastPosition::MIDDLE, 0.05); }, false},
      {"a toast timed out", [&] { for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0); }, false},
      {"the window's size", [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 640); }, false},
      {"the window's pixels lost", [&] { view->Invalidate(); }, false},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(frame()) << c.what << " changed: drawn";
    const glm::ivec2 window = view->window().DrawableSize();
    const bool allOfIt = view->drawnBoxes() == std::vector<glm::ivec4>{{0, 0, window.x, window.y}};
    EXPECT_EQ(!allOfIt, c.inPart) << c.what;
    if (!c.inPart) {
      EXPECT_FALSE(frame()) << c.what << ", then nothing: not drawn";
      continue;
    }
    // Drawn only where it changed, over the last picture: the same pixels
    // as the whole frame drawn afresh.
    const RgbaImage part = view->ReadPixels();
    view->Sync(nullptr);
    view->Collect(engine);
    view->Invalidate();
    view->Render();  // all of it, on the canvas still
    const RgbaImage whole = view->ReadPixels();
    EXPECT_TRUE(part.pixels == whole.pixels) << c.what << ": drawn in part, it differs from the whole";
    EXPECT_FALSE(frame()) << c.what << ", then nothing: not drawn";
  }
}

}  // namespace
}  // namespace sph
