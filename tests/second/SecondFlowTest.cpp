// The second scene's flows: starting a run, falling into water, the finish
// line and the stair, the fail dialog's two answers, and leaving for the runner.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "SecondSceneFixture.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/media/AudioRecord.h"
#include "platform/media/ParticleRecord.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "platform/scene3d/SplineComputer.h"
#include "platform/scene3d/SplineFollower.h"
#include "second/SecondMover.h"
#include "second/SecondUIManager.h"
#include "platform/media/Vibration.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Image.h"
#include "runner/HapticManager.h"
#include "runner/SoundManager.h"

namespace {

using E_UI = Constants::E_UI;
using second_test::SecondSceneFixture;

class SecondFlowTest : public SecondSceneFixture {
 protected:
  // The SDK is configured before the scene loads, so a dependency check made during loading
  // already finds the zero delay. The stored level is 1, which lets later tests see whether it
  // moved.
  void SetUp() override {
    sph::AnalyticsSdk::Reset();
    sph::AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    Load({{std::string(PrefKeys::LEVEL), 1}});
  }
  void TearDown() override { sph::AnalyticsSdk::Reset(); }
  // The extra frame lets the tap take effect before a test looks at the state. An ASSERT that
  // fails in here leaves only this helper, not the calling test.
  void Play() {
    ASSERT_TRUE(sph::UiTester::Tap("PageHome/btnStart"));
    engine.RunFrames(1, DT);
  }
  // Hands the trigger to the current ball directly, so a test need not steer it into the object.
  void Trigger(sph::GameObject& other) { Child().OnTriggerEnter(other); }
};

TEST_F(SecondFlowTest, TheHomePageStartsARunThatCarriesTheBallForward) {
  EXPECT_TRUE(gm->IsUI(E_UI::HOME));
  EXPECT_TRUE(Shown("PageHome"));
  EXPECT_TRUE(Shown("PanelUI"));
  // Height and side may be checked elsewhere; progress along z alone tells whether a run is under
  // way.
  const float z0 = player->transform()->Position().z;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(player->transform()->Position().z, z0);  // nothing moves at home
  Play();
  EXPECT_TRUE(gm->IsUI(E_UI::PLAYING));
  EXPECT_FALSE(Shown("PageHome"));
  Seconds(1.0);
  EXPECT_GT(player->transform()->Position().z, z0 + 10.0f);
}

TEST_F(SecondFlowTest, WaterOpensTheFailDialogOnceAfterTheSinkWhileTheBallBobsAndSplashes) {
  Play();
  sph::Transform* cam = sph::Camera::main()->transform();
  // The camera rides on the player during a run. Water must let go of it, so that it does not
  // follow the sinking ball.
  EXPECT_EQ(cam->Parent(), player->transform());
  const float y0 = Ball().transform()->Position().y;
  Trigger(Thing("Water2"));
  EXPECT_TRUE(gm->IsUI(E_UI::FAIL));
  EXPECT_EQ(cam->Parent(), nullptr);
  EXPECT_NEAR(Ball().transform()->Position().y, y0 - 1.0f, 1e-4f);
  // 1.4 s and then 0.2 s more bracket the moment the dialog opens, while the FAIL state above is
  // set at once.
  Seconds(1.4);
  EXPECT_FALSE(Shown("PanelDialog"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("PanelDialog"));
  EXPECT_EQ(sph::UiTester::FindControl("PanelDialog/title")->GetComponent<sph::Text>()->text, "Fail");
  EXPECT_EQ(sph::ParticleRecord::Count("WaterFx", sph::ParticleEventKind::PLAY), 0u);
  // Bobbing on: splashes at the end of every second half-cycle (3 s, 6 s …).
  sph::UiTester::FindControl("PanelDialog")->SetActive(false);  // put away, to see it is not opened again
  float lowest = 1e9f, highest = -1e9f;
  // Follows the ball frame by frame to find its lowest and highest points. Their distance is the
  // full swing of 0.5, not the amplitude.
  for (int i = 0; i < 300; ++i) {
    engine.RunFrames(1, DT);
    lowest = std::min(lowest, Ball().transform()->Position().y);
    highest = std::max(highest, Ball().transform()->Position().y);
  }
  EXPECT_NEAR(highest - lowest, 0.5f, 0.05f);
  // The two splashes are those at 3 s and 6 s after the fall; none had played when the dialog
  // opened.
  EXPECT_EQ(sph::ParticleRecord::Count("WaterFx", sph::ParticleEventKind::PLAY), 2u);
  EXPECT_FALSE(Shown("PanelDialog"));
}

TEST_F(SecondFlowTest, TheFinishLineStoresTheRunnerStartAtOnceAndTheStairStopsOnTheOwnValue) {
  Play();
  // The own value decides where the stair stops, so it is fixed before the approach.
  Show(2);  // ball 8
  SecondMover* mover = SecondMover::Instance.Get();
  sph::GameObject* line = engine.FindWithTag("FinishLine");
  ASSERT_TRUE(mover && line);
  // Project turns the line's position into a distance along the course, and the follower restarts
  // 6 units short of it, which saves playing the whole run.
  mover->follower->RestartAtDistance(mover->course->Project(line->transform()->Position()) - 6.0f);
  // Stops on the very frame the ending begins, so the checks below see the state before the stair.
  // The limit of 120 frames keeps a missed finish from looping for ever.
  for (int i = 0; i < 120 && !gm->IsUI(E_UI::ENDING); ++i) engine.RunFrames(1, DT);
  ASSERT_TRUE(gm->IsUI(E_UI::ENDING));
  // The next level and course are stored as the line is crossed, so leaving during the stair would
  // not lose them.
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 2);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::PATHCREATORID, 0), 1);
  EXPECT_EQ(sph::AudioRecord::Starts("step0"), 0u);  // the stair is still ahead
  Seconds(6.0);
  // Blocks 2 and 4 only sound; block 8 stops the ball and opens the level-up page.
  EXPECT_EQ(sph::AudioRecord::Starts("step0"), 1u);
  EXPECT_EQ(sph::AudioRecord::Starts("step1"), 1u);
  EXPECT_EQ(sph::AudioRecord::Starts("step2"), 1u);
  // The ball stopped on block 8, the third one, so the fourth block's sound must never start.
  EXPECT_EQ(sph::AudioRecord::Starts("step3"), 0u);
  EXPECT_EQ(sph::AudioRecord::Starts("end"), 1u);
  EXPECT_TRUE(gm->ballStopped);
  EXPECT_TRUE(Shown("PageLevelUp"));
  const float z = player->transform()->Position().z;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(player->transform()->Position().z, z);
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnNextLevel"));
  // The tap only asks for the new scene; two frames let the change happen before the scene name is
  // read.
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "MainScene");
  ASSERT_TRUE(GameManager::instance && Player::instance);
  // The runner has to pick up the stored values, not merely find them in the preferences.
  EXPECT_EQ(GameManager::instance->level, 2);
  EXPECT_EQ(Player::instance->pathCreatorID, 1);
}

TEST_F(SecondFlowTest, FailDialogYesSkipsToTheRunnerOnLevelTwoCourseOne) {
  Play();
  Show(0);
  Trigger(Thing("Kill"));
  // One frame is enough here: an obstacle opens the dialog without the wait for sinking that water
  // has.
  engine.RunFrames(1, DT);
  ASSERT_TRUE(Shown("PanelDialog"));
  EXPECT_FALSE(Shown("PanelDialog/canCloseBtn"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/yesBtn"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "MainScene");
  // Skipping after a failure stores the same start, level 2 and course 1, that crossing the finish
  // line does.
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 2);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::PATHCREATORID, 0), 1);
}

// Everything a run moves or spends, in build order: the player, the camera
// (world pose and parent), the value balls, and every roadside ball, pair
// ball and obstacle with its tag and whether it is shown.
std::vector<std::string> Snapshot() {
  // Each object becomes one line of text, so comparing two snapshots names the object that
  // differs. Positions are compared to the six decimals that std::to_string prints.
  std::vector<std::string> out;
  auto pose = [](const sph::GameObject& o) {
    const glm::vec3 p = o.transform()->Position(), s = o.transform()->LocalScale();
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + " s" +
           std::to_string(s.x) + " " + o.tag() + (o.activeSelf() ? " shown" : " hidden");
  };
  const SecondPlayer* player = SecondPlayer::Instance.Get();
  out.push_back("player " + pose(*player->gameObject()) + " ball " + std::to_string(player->childBallID));
  const sph::Transform* cam = sph::Camera::main()->transform();
  // Parentage is noted beside the pose, because a camera in the right place but loose from the
  // ball would not follow the next run.
  out.push_back("camera " + pose(*cam->gameObject()) + (cam->Parent() == player->transform() ? " on ball" : " loose"));
  // LAST_BALL is an index and not a count, hence the <=.
  for (int i = 0; i <= SecondPlayer::LAST_BALL; ++i) out.push_back("value " + pose(*player->Ball(i)));
  for (const char* group : {"EnemyList", "OtherList", "Obstacles"}) {
    const sph::Transform* g = sph::UiTester::FindControl(group)->transform();
    for (int i = 0; i < g->ChildCount(); ++i) out.push_back(std::string(group) + " " + pose(*g->GetChild(i)->gameObject()));
  }
  return out;
}

TEST_F(SecondFlowTest, FailDialogNoPlaysTheLevelAgainFromItsStart) {
  // Taken before the run starts, as the state that a replay has to restore.
  const std::vector<std::string> built = Snapshot();
  Play();
  Seconds(4.0);  // down the middle: the 2 and the 4 are taken
  ASSERT_EQ(player->Score(), 8);
  // Moves the ball off the middle, so the snapshot also fails if the sideways position is not put
  // back.
  player->Holder()->SetLocalPosition({3.0f, 0.0f, 0.0f});
  Trigger(Thing("Water2"));  // the camera lets go of the ball, which sinks
  Seconds(1.6);
  ASSERT_TRUE(Shown("PanelDialog"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/noBtn"));
  engine.RunFrames(2, DT);
  // The replay may have replaced both objects, so the fixture's pointers are fetched again before
  // use; the old ones may no longer be valid.
  gm = SecondGameManager::Instance.Get();
  player = SecondPlayer::Instance.Get();
  ASSERT_TRUE(gm && player);
  EXPECT_TRUE(gm->IsUI(E_UI::HOME));
  EXPECT_TRUE(Shown("PageHome"));
  EXPECT_TRUE(Shown("PanelStart"));
  EXPECT_FALSE(Shown("PanelDialog"));
  EXPECT_EQ(Snapshot(), built);
  // A lost level that is played again must not move the stored level on.
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 1);
  // The lost level is played again, not won where it was lost.
  ASSERT_TRUE(sph::UiTester::Tap("PanelStart/btnStart"));
  Seconds(4.0);
  EXPECT_TRUE(gm->IsUI(E_UI::PLAYING));
  // The same four seconds give the same 8 as before, which shows that the balls spent in the lost
  // run are back on the track.
  EXPECT_EQ(player->Score(), 8);
}

TEST_F(SecondFlowTest, StartIsRefusedUnlessAtHome) {
  for (E_UI state : {E_UI::PLAYING, E_UI::FAIL, E_UI::ENDING}) {
    gm->SetUI(state);
    // Emitted on the bus directly, so the refusal has to come from the listener and not from a
    // hidden button.
    EventManager::Emit("OnPlayingEvent");
    EXPECT_TRUE(gm->IsUI(state)) << ToString(state);
    // The start panel is still shown, so a refused start leaves the pages alone as well as the
    // state.
    EXPECT_TRUE(Shown("PanelStart")) << ToString(state);
  }
  gm->SetUI(E_UI::HOME);
  EventManager::Emit("OnPlayingEvent");
  EXPECT_TRUE(gm->IsUI(E_UI::PLAYING));
  EXPECT_FALSE(Shown("PanelStart"));
  EXPECT_FALSE(Shown("PageHome"));
}

TEST_F(SecondFlowTest, EnteringAgainRegistersTheListenersAgainAndOnlyTheLiveOnesAnswer) {
  // The same bus pointer is used after the scene is loaded again, so the bus has to outlive the
  // scene.
  EventManager* bus = EventManager::Instance();
  ASSERT_TRUE(bus);
  EXPECT_EQ(bus->ListenerCount("OnPlayingEvent"), 1u);
  engine.LoadSceneNow("SecondScene");
  engine.RunFrames(3, DT);
  // The first scene's listener is still registered beside the new one. The event that follows
  // therefore reaches a listener whose owner is gone, and that one must do nothing.
  EXPECT_EQ(bus->ListenerCount("OnPlayingEvent"), 2u);
  EventManager::Emit("OnPlayingEvent");
  EXPECT_TRUE(SecondGameManager::Instance->IsUI(E_UI::PLAYING));
  EXPECT_FALSE(log.Contains(sph::LogLevel::Error, ""));
}

TEST_F(SecondFlowTest, SettingsSwitchesStoreApplyAndReportTheirValues) {
  ASSERT_TRUE(sph::UiTester::Tap("PanelUI/btnSetting"));  // from the home page
  ASSERT_TRUE(Shown("PanelSetting"));
  // The sprite name is what the player sees of a switch, so it is checked apart from the stored
  // value.
  auto look = [](const char* name) { return sph::UiTester::FindControl(name)->GetComponent<sph::Image>()->sprite; };
  // Never set: sound on, vibration off, as the scene plays them.
  EXPECT_EQ(look("PanelSetting/bgm"), "audioOn");
  EXPECT_EQ(look("PanelSetting/vibrate"), "vibrateOff");
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/bgm"));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, -1), 0);
  EXPECT_EQ(look("PanelSetting/bgm"), "audioOff");
  // The live sound manager has to change too; a stored value alone would take effect only when it
  // is next read.
  EXPECT_FALSE(SoundManager::Instance->soundOn);
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/bgm"));
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, -1), 1);
  EXPECT_EQ(sph::AudioRecord::Starts("tap"), 1u);  // switching on sounds
  // Clears earlier vibrations, so the single buzz counted below belongs to this switch.
  sph::Vibration::Clear();
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/vibrate"));
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::VIBRATE, -1), 1);
  EXPECT_EQ(look("PanelSetting/vibrate"), "vibrateOn");
  EXPECT_EQ(sph::Vibration::Buzzes(), 1u);
  EXPECT_TRUE(HapticManager::Instance->vibrateOn);
  std::vector<std::string> reported;
  // Only the presence of the three names is checked, since other events may lie between them.
  for (const auto& e : sph::AnalyticsSdk::LoggedEvents()) reported.push_back(e.name);
  for (const char* e : {"click_setting_sound_close_btn", "click_setting_sound_open_btn", "click_setting_vibrate_open_btn"})
    EXPECT_NE(std::find(reported.begin(), reported.end(), e), reported.end()) << e;
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/btnClose"));
  EXPECT_FALSE(Shown("PanelSetting"));
}

TEST_F(SecondFlowTest, TheRunWaitsWhileTheSettingsPanelIsOpen) {
  Play();
  Seconds(0.5);
  ASSERT_TRUE(sph::UiTester::Tap("PanelUI/btnSetting"));
  // Position and sideways offset are noted while the panel is open and later compared for exact
  // equality: a paused run may not creep by even a fraction.
  const glm::vec3 at = player->transform()->Position();
  const float lateral = player->Holder()->LocalPosition().x;
  sph::UiTester::Drag({100.0f, 300.0f}, {600.0f, 300.0f}, 20);  // a drag over the panel steers nothing
  Seconds(3.0);
  EXPECT_EQ(player->transform()->Position(), at);
  EXPECT_EQ(player->Holder()->LocalPosition().x, lateral);
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/btnClose"));
  Seconds(0.5);
  // The run goes on from where it waited, with no second start: more than 5 units within half a
  // second.
  EXPECT_GT(player->transform()->Position().z, at.z + 5.0f);
}

TEST_F(SecondFlowTest, LevelUpPageOffersNoTripleGoldAndReplayPlaysTheLevelAgain) {
  // Opens the page directly, without playing to the finish, so the ENDING state has to be set by
  // hand below before replay is tapped.
  SecondUIManager::Instance->OpenWinUI();
  engine.RunFrames(1, DT);
  EXPECT_FALSE(Shown("PageLevelUp/btnX3Gold"));
  EXPECT_TRUE(Shown("PageLevelUp/btnLottery"));
  gm->SetUI(E_UI::ENDING);
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnReplay"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "SecondScene");
  ASSERT_TRUE(SecondGameManager::Instance);
  EXPECT_NE(SecondGameManager::Instance.Get(), gm);  // built afresh
  EXPECT_TRUE(SecondGameManager::Instance->IsUI(E_UI::HOME));
  EXPECT_TRUE(Shown("PageHome"));
  EXPECT_FALSE(Shown("PageLevelUp"));
}

TEST_F(SecondFlowTest, ThePanelVersionOfTheLevelUpPageOnlyLogs) {
  // Switched on by hand, because the test needs this panel's buttons without any flow that leads
  // to them.
  sph::UiTester::FindControl("PanelLevelUp")->SetActive(true);
  engine.RunFrames(1, DT);
  ASSERT_TRUE(sph::UiTester::Tap("PanelLevelUp/btnReplay"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelLevelUp/btnNextLevel"));
  EXPECT_TRUE(log.Contains("Replay"));
  EXPECT_TRUE(log.Contains("Next Level"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "SecondScene");
  // The same manager object after two frames shows that neither button loaded the scene anew,
  // which the scene's name alone could not tell.
  EXPECT_TRUE(SecondGameManager::Instance.Get() == gm);
}

}  // namespace
