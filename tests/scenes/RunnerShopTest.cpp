// The runner scene's shop worked through its controls: a skin bought and
// applied paints the course, and a new start of the scene restores it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "scenes/MainScene.h"
#include "scenes/RunnerSkins.h"
#include "tests/scenes/StartScreen.h"

namespace {

using sph::GameObject;
using sph::Prefs;
using sph::UiTester;

// Works the shop by tapping controls by path, then reads the outcome from the painted road, the
// settings store and what is visible. Start can run again within a test: it replaces the engine
// but leaves the settings, so what the second scene shows has to come from what the first one
// stored. All waits use this one frame length, so a second is 60 frames.
constexpr double FRAME = 1.0 / 60.0;

class RunnerShopTest : public ::testing::Test {
 protected:
  // The store is opened here and not in Start, since a fresh store would lose the purchases that
  // the restart has to find.
  void SetUp() override {
    sph::Log::SetEcho(false);
    Prefs::OpenInMemory();
    Prefs::SetInt(PrefKeys::LEVEL, 2);
    Prefs::SetInt(PrefKeys::PATHCREATORID, 0);
    Start();
  }
  // A fresh engine builds the scene from the settings, as at a start of the app.
  void Start() {
    // The old engine goes before the new one is made. A plain assignment would build the second
    // while the first is still alive, and Engine::Current is shared by both.
    engine.reset();
    engine = std::make_unique<sph::Engine>();
    MainScene::Register(*engine);
    engine->LoadSceneNow(MainScene::NAME);
    ASSERT_TRUE(test_support::PassStartScreen(*engine, FRAME));
    engine->RunFrames(3, FRAME);
  }
  // The main textures of the course's road pieces, all of which must agree.
  static std::string RoadTexture() {
    GameObject* course = sph::Engine::Current().FindWithTag("PathCreator");
    if (!course || course->transform()->ChildCount() == 0) return "<no course>";
    std::string seen;
    // The first piece with a renderer sets the texture the others must match; pieces without one
    // are skipped.
    for (sph::Transform* piece : course->transform()->GetChild(0)->Children())
      if (auto* r = piece->gameObject()->GetComponent<sph::MeshRenderer>()) {
        const std::string t = r->material().mainTexture;
        if (!seen.empty() && t != seen) return "<mixed>";
        seen = t;
      }
    return seen;
  }
  // False can mean a missing control as well as one that is hidden itself or through a parent.
  static bool Shown(const char* path) {
    GameObject* o = UiTester::FindControl(path);
    return o && o->activeInHierarchy();
  }

  std::unique_ptr<sph::Engine> engine;
};

TEST_F(RunnerShopTest, ABoughtRoadAndSceneStyleArePaintedAndSurviveARestart) {
  EXPECT_EQ(RoadTexture(), RunnerSkins::ROAD_SURFACES[0]);
  // The two unlocks below together cost exactly this much, as the gold has to read 0 afterwards.
  Prefs::SetInt(PrefKeys::GOLD, 12500);
  ASSERT_TRUE(UiTester::Tap("ShopBtn"));
  ASSERT_TRUE(Shown("ShopPanel/Tab1/UnlockBtn"));
  ASSERT_TRUE(UiTester::Tap("ShopPanel/Tab1/UnlockBtn"));
  // The unlock plays out over time, so 4.8 s pass before its result is read.
  engine->RunFor(0.7 * 5 + 1.3, FRAME);
  // The owned items are stored as indices joined by commas: 0 from the start and the new 5, which
  // is the item tapped next.
  EXPECT_EQ(Prefs::GetString(PrefKeys::ShopKey(1), ""), "0,5");
  ASSERT_TRUE(UiTester::Tap("ShopPanel/Tab1/Item5"));
  EXPECT_EQ(RoadTexture(), RunnerSkins::ROAD_SURFACES[5]);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::ROAD_INDEX, 0), 5);

  // Tab buttons count from 0 and tabs from 1, so TabBtn1 leads to Tab2.
  ASSERT_TRUE(UiTester::Tap("ShopPanel/TabBtn1"));
  ASSERT_TRUE(UiTester::Tap("ShopPanel/Tab2/UnlockBtn"));
  engine->RunFor(0.7 + 1.3, FRAME);
  EXPECT_FALSE(Shown("ShopPanel/Tab2/UnlockBtn")) << "both scene styles owned";
  ASSERT_TRUE(UiTester::Tap("ShopPanel/Tab2/Item1"));
  EXPECT_TRUE(Shown("BuildingMove"));
  EXPECT_EQ(Prefs::GetInt(PrefKeys::GOLD, 0), 0);

  Start();
  EXPECT_EQ(RoadTexture(), RunnerSkins::ROAD_SURFACES[5]);
  EXPECT_TRUE(Shown("BuildingMove"));
  // Fetched after the restart, because objects of the first scene went with its engine.
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->planWaterMesh);
  EXPECT_FALSE(gm->planWaterMesh->enabled());
}

}  // namespace
