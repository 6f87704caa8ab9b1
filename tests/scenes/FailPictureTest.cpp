// What ended the run, in all three scenes: the ball meets each thing that
// can end a run (through its own contact handler, as the physics would call
// it), and the scene's fail dialog pictures that thing beside its text,
// filmed live from a stage holding the game's own object, while the fail
// report carries the reason.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "analytics/FirebaseManager.h"
#include "follow/FollowPlayer.h"
#include "follow/FollowPlayerChild.h"
#include "follow/FollowUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene3d/Camera.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/SceneImage.h"
#include "platform/ui/UiTester.h"
#include "runner/Player.h"
#include "runner/PlayerChild.h"
#include "scenes/PictureStages.h"
#include "scenes/SceneRegistry.h"
#include "screens/FailPicture.h"
#include "screens/UIManager.h"
#include "second/SecondGameManager.h"
#include "second/SecondPlayer.h"
#include "second/SecondPlayerChild.h"
#include "second/SecondUIManager.h"
#include "tests/scenes/StartScreen.h"

namespace {

using sph::GameObject;

// The step passed to each RunFor here, so the 4.0 seconds run after a hit come to about 240
// frames.
constexpr double DT = 1.0 / 60.0;

// Start and Ball both switch over this with no default, so a new scene needs a case in each.
// Without one they return nullptr and the test stops at its ASSERT_NE.
enum class Scene { FOLLOW, RUNNER, SECOND };

// One row of the table below. The obstacle, tag and layer make the thing the ball meets; the
// remaining fields say what the dialog and the report must then show.
struct FailCase {
  const char* label;
  Scene scene;
  const char* obstacle;  // name of the thing met
  const char* tag;
  int layer;
  FailCause cause;
  // Can differ from the obstacle: the kill bar of the second scene is pictured by a "Wall", and
  // "Water" by a "Pond".
  const char* staged;  // an object the cause's stage must hold
  const char* event;   // the fail report
  const char* reason;
};

// The object stays wherever it is created, because the test hands its collider straight to the
// ball's handler and needs no real overlap. Call it after Start, so that it is made with the
// case's scene already loaded.
GameObject& Thing(const FailCase& c) {
  GameObject* o = sph::CreateObject(c.obstacle);
  o->SetTag(c.tag);
  o->SetLayer(c.layer);
  o->AddComponent<sph::BoxCollider>()->SetIsTrigger(true);
  return *o;
}

// Searches depth first, counting `t` itself, and wants the exact name, not a part of it.
bool Holds(sph::Transform* t, const std::string& name) {
  if (t->gameObject()->name() == name) return true;
  for (sph::Transform* c : t->Children())
    if (Holds(c, name)) return true;
  return false;
}

// The first matching event that carries an m_value wins; one without it is passed over. Older
// events would hide newer ones, so the log has to be cleared before the hit.
std::optional<std::string> Reason(const std::string& event) {
  for (const auto& e : sph::AnalyticsSdk::LoggedEvents()) {
    if (e.name != event) continue;
    for (const auto& p : e.parameters)
      if (p.name == "m_value") return p.value;
  }
  return std::nullopt;
}

// The TEST_F tests below share this fixture and have no parameter, so nothing in SetUp, Start or
// Ball may call GetParam.
class FailPictureTest : public ::testing::TestWithParam<FailCase> {
 protected:
  void SetUp() override {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("guide", 1);
    SceneRegistry::RegisterAll(engine);
  }
  // The event log is reached through static functions and outlives the fixture, so it is emptied
  // here to keep one case's reports out of the next.
  void TearDown() override { sph::AnalyticsSdk::Reset(); }

  // Loads the case's scene, sets its run going, and returns its fail dialog.
  GameObject* Start(Scene scene) {
    // Each scene gets going by its own route: one tap, the start screen and then a tap, or a
    // direct call. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    switch (scene) {
      case Scene::FOLLOW:
        engine.LoadSceneNow("FollowScene");
        engine.RunFor(0.5, DT);
        EXPECT_TRUE(sph::UiTester::Tap("PageMain"));
        return FollowUI::instance->pageFailOld.Get();
      case Scene::RUNNER:
        sph::Prefs::SetInt("LEVEL", 2);
        engine.LoadSceneNow("MainScene");
        EXPECT_TRUE(test_support::PassStartScreen(engine, DT));
        engine.RunFor(0.5, DT);
        EXPECT_TRUE(sph::UiTester::Tap("PlayPanel"));
        engine.RunFor(0.5, DT);
        return UIManager::Instance->PopupDialog.Get();
      case Scene::SECOND:
        engine.LoadSceneNow("SecondScene");
        engine.RunFor(0.5, DT);
        SecondGameManager::Instance->GameStart();
        return SecondUIManager::Instance->panelDialog.Get();
    }
    return nullptr;
  }
  // Each scene has its own contact handler, returned as the common base so that the test can call
  // OnTriggerEnter on any of them. The scene's singleton is used unchecked, so Start must have
  // loaded the same scene first.
  static sph::Component* Ball(Scene scene) {
    switch (scene) {
      case Scene::FOLLOW: return FollowPlayer::instance->CurrentBall()->GetComponent<FollowPlayerChild>();
      case Scene::RUNNER: return Player::instance->ActiveBall()->GetComponent<PlayerChild>();
      case Scene::SECOND: return SecondPlayer::Instance->CurrentBall()->GetComponent<SecondPlayerChild>();
    }
    return nullptr;
  }

  // Members are destroyed in reverse order, so the capture goes before the engine. TearDown runs
  // while both still exist.
  sph::Engine engine;
  sph::LogCapture log;
};

TEST_P(FailPictureTest, TheFailDialogPicturesWhatEndedTheRun) {
  const FailCase& c = GetParam();
  GameObject* dialog = Start(c.scene);
  ASSERT_NE(dialog, nullptr);
  // Drops whatever was logged while the scene started, so a reason found later can only come from
  // this hit.
  sph::AnalyticsSdk::ClearLoggedEvents();
  sph::Component* ball = Ball(c.scene);
  ASSERT_NE(ball, nullptr);
  ball->OnTriggerEnter(Thing(c));
  engine.RunFor(4.0, DT);  // water ends a run once the ball has sunk

  ASSERT_TRUE(dialog->activeInHierarchy());
  auto* picture = dialog->GetComponent<FailPicture>();
  ASSERT_NE(picture, nullptr);
  // An ASSERT, since the cause is used as an index below. A dialog with no picture holds an empty
  // optional, which equals no cause.
  ASSERT_EQ(picture->shown(), c.cause);
  // Empty references count as zero. Requiring exactly one also catches a second picture left on
  // beside the right one.
  int shownPictures = 0;
  for (const auto& p : picture->pictures) shownPictures += p && p->activeSelf() ? 1 : 0;
  EXPECT_EQ(shownPictures, 1);
  // Pictures are looked up by the cause's number, so their order must follow the order of
  // FailCause.
  GameObject* shown = picture->pictures[static_cast<size_t>(c.cause)].Get();
  ASSERT_TRUE(shown && shown->activeInHierarchy());
  // The live view is expected on the picture's first child; putting another child before it would
  // break this lookup.
  auto* view = shown->transform()->GetChild(0)->gameObject()->GetComponent<sph::SceneImage>();
  ASSERT_TRUE(view && view->camera);
  EXPECT_EQ(view->camera.Get(), PictureStages::CameraOf(PictureStages::ForCause(c.cause)));
  EXPECT_TRUE(view->camera->forPicture);
  // The search starts at the camera's parent, so the camera and the staged object must hang under
  // the same stage root.
  EXPECT_TRUE(Holds(view->camera->transform()->Parent(), PictureStages::LookName(c.staged)))
      << "the camera films a stage holding " << c.staged;
  // A whole check period and half a second more, so that a check falls inside the wait.
  engine.RunFor(FirebaseManager::CHECK_PERIOD + 0.5, DT);  // the reports' queue drains
  // Reason gives an empty optional when no report was sent, and that never equals a string, so a
  // missing report fails here too.
  EXPECT_EQ(Reason(c.event), std::string(c.reason));
}

// Short names for the table's layer column. Only the red wall of the follow scene is met on OBS.
constexpr int OBS = sph::Layers::OBS;
constexpr int DEFAULT = sph::Layers::DEFAULT;

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. Losing the last value is reported as "score", water as "water", and the other
// ends as "kill".
INSTANTIATE_TEST_SUITE_P(
    EveryCause, FailPictureTest,
    ::testing::Values(
        FailCase{"FollowRedWall", Scene::FOLLOW, "Wall", "Obstacle", OBS, FailCause::RED_WALL, "Wall", "page_fail",
                 "kill"},
        FailCase{"FollowStone", Scene::FOLLOW, "RollStone", "Obstacle", DEFAULT, FailCause::STONE, "RollStone",
                 "page_fail", "kill"},
        FailCase{"FollowSpikesTakeTheLastValue", Scene::FOLLOW, "Spikes", "Obstacle", DEFAULT, FailCause::VALUE_LOST,
                 "Spikes", "page_fail", "score"},
        FailCase{"FollowWater", Scene::FOLLOW, "Pond", "Water2", DEFAULT, FailCause::WATER, "Pond", "page_fail",
                 "water"},
        FailCase{"RunnerSawTakesTheLastValue", Scene::RUNNER, "Blade", "Obstacle", DEFAULT, FailCause::SAW, "Blade",
                 "page_fail", "score"},
        FailCase{"RunnerStone", Scene::RUNNER, "RollStone", "Obstacle", DEFAULT, FailCause::STONE, "RollStone",
                 "page_fail", "kill"},
        FailCase{"RunnerWater", Scene::RUNNER, "Water", "Water2", DEFAULT, FailCause::WATER, "Pond", "page_fail",
                 "water"},
        FailCase{"SecondKillBar", Scene::SECOND, "KillBar", "Kill", DEFAULT, FailCause::RED_WALL, "Wall",
                 "page_new_game_dead", "kill"},
        FailCase{"SecondSpikesTakeTheLastValue", Scene::SECOND, "Spikes", "Obstacle", DEFAULT, FailCause::VALUE_LOST,
                 "Spikes", "page_new_game_dead", "score"},
        FailCase{"SecondWater", Scene::SECOND, "Water", "Water2", DEFAULT, FailCause::WATER, "Pond",
                 "page_new_game_dead", "water"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.label); });

// A scene loaded after another films stages of its own: the old scene's
// cameras went with it.
TEST_F(FailPictureTest, TheNextSceneBuildsItsOwnStages) {
  Start(Scene::FOLLOW);
  // The saw's stage has a camera in the follow scene as well, though no follow case above ends at
  // a saw.
  sph::Camera* before = PictureStages::CameraOf(PictureStages::Subject::SAW);
  ASSERT_NE(before, nullptr);
  // The Ref turns false once its camera is destroyed. The raw pointer would dangle, so it must not
  // be used after the next load.
  const sph::Ref<sph::Camera> old(before);
  sph::Prefs::SetInt("LEVEL", 2);
  engine.LoadSceneNow("MainScene");
  EXPECT_FALSE(old) << "gone with the follow scene";
  const auto* picture = UIManager::Instance->PopupDialog->GetComponent<FailPicture>();
  // Goes through all the pictures, shown or not, since each needs a camera from the new scene.
  for (const auto& p : picture->pictures) {
    const auto* view = p->transform()->GetChild(0)->gameObject()->GetComponent<sph::SceneImage>();
    EXPECT_TRUE(view->camera) << p->name() << " films a stage of the runner scene";
  }
}

// Another dialog opened on the same page afterwards shows its text alone.
TEST_F(FailPictureTest, TheNextDialogOnThePageHasNoPicture) {
  GameObject* dialog = Start(Scene::FOLLOW);
  // Asking for a picture while the dialog is closed must leave nothing behind, which is why Show
  // is called again once the page is open.
  FailPicture::Show(dialog, FailCause::STONE);
  ASSERT_FALSE(dialog->GetComponent<FailPicture>()->shown()) << "not open yet: nothing shows";
  FollowUI::instance->ShowFailOld();
  FailPicture::Show(dialog, FailCause::STONE);
  // Proves that a picture was up; otherwise the checks after the error dialog would pass without
  // testing anything.
  ASSERT_EQ(dialog->GetComponent<FailPicture>()->shown(), FailCause::STONE);
  FollowUI::instance->ShowErrorDialog([] {}, [] {});
  // The page itself is still open, so the picture is gone because it was cleared and not because
  // its page closed.
  EXPECT_TRUE(dialog->activeInHierarchy());
  EXPECT_FALSE(dialog->GetComponent<FailPicture>()->shown());
  // activeSelf looks at each picture's own switch, so one merely hidden by an inactive parent
  // would still fail.
  for (const auto& p : dialog->GetComponent<FailPicture>()->pictures) EXPECT_FALSE(p->activeSelf());
}

}  // namespace
