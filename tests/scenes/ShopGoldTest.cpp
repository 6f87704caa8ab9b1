// The player's gold stays readable while a shop is open, in all three
// scenes: no image the interface paints after the gold label (an overlay,
// a backdrop) lies over any part of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTester.h"
#include "scenes/SceneRegistry.h"
#include "tests/scenes/StartScreen.h"

namespace {

using sph::GameObject;
using sph::UiTester;

constexpr double FRAME = 1.0 / 60.0;

bool Overlap(const sph::Rect& a, const sph::Rect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

// The paths of the shown images painted after `label` (the interface paints
// a node, then its children, then its later siblings) that cover part of it
// with at least a quarter of their alpha.
std::vector<std::string> PaintedOver(sph::Engine& engine, GameObject* label) {
  sph::EventSystem::For(engine).UpdateLayout();
  const sph::Rect box = sph::RectTransformOf(label)->ScreenRect();
  std::vector<std::string> over;
  bool after = false;
  auto walk = [&](auto&& self, sph::Transform* t, bool inside) -> void {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    const bool mine = inside || o == label;
    if (o == label) after = true;
    else if (after && !mine)
      if (auto* image = o->GetComponent<sph::Image>(); image && image->isActiveAndEnabled() && image->DrawnAlpha() >= 0.25f)
        if (const sph::RectTransform* rt = sph::RectTransformOf(o); rt && Overlap(rt->ScreenRect(), box))
          over.push_back(o->Path());
    for (sph::Transform* c : t->Children()) self(self, c, mine);
  };
  for (sph::Canvas* canvas : sph::EventSystem::For(engine).Canvases())
    walk(walk, canvas->transform(), false);
  return over;
}

struct ShopCase {
  const char* scene;
  int level;
  const char* tap;   // opens the shop from the scene's home page
  const char* shop;  // or, where no button of the home page leads to it, the page shown
  const char* gold;  // the gold label the player reads
};

TEST(ShopGold, ReadsAboveTheShopInEveryScene) {
  const std::vector<ShopCase> cases = {
      {"MainScene", 2, "ShopBtn", nullptr, "HeadBar/goldTxt"},
      {"SecondScene", 1, "PageHome/btnShop", nullptr, "PanelCoin/txtCoin"},
      {"SecondScene", 1, "PanelStart/btnShop", nullptr, "PanelCoin/txtCoin"},
      {"FollowScene", 1, nullptr, "PageStore", "PageStore/coins"},
  };
  for (const ShopCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " via " + (c.tap ? c.tap : c.shop));
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt(PrefKeys::LEVEL, c.level);
    sph::Prefs::SetInt(PrefKeys::GOLD, 3000);
    sph::Prefs::SetInt("guide", 1);
    sph::Engine engine;
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow(c.scene);
    engine.RunFrames(3, FRAME);
    if (std::string(c.scene) == "MainScene") ASSERT_TRUE(test_support::PassStartScreen(engine, FRAME));
    if (c.tap) {
      for (double t = 0; t < 15.0 && !test_support::ShownControl(c.tap); t += FRAME) engine.Frame(FRAME);
      ASSERT_TRUE(UiTester::Tap(c.tap)) << c.tap;
    } else {
      engine.RunFor(2.0, FRAME);
      UiTester::FindControl(c.shop)->SetActive(true);
    }
    engine.RunFor(0.5, FRAME);
    GameObject* gold = UiTester::FindControl(c.gold);
    ASSERT_TRUE(gold && gold->activeInHierarchy()) << c.gold << " not shown";
    EXPECT_EQ(PaintedOver(engine, gold), std::vector<std::string>{});
  }
}

}  // namespace
