// The second scene's flows: starting a run, falling into water, the finish
// line and the stair, the fail dialog's two answers, and leaving for the runner.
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

namespace {

using E_UI = Constants::E_UI;
using second_test::SecondSceneFixture;

class SecondFlowTest : public SecondSceneFixture {
 protected:
  void SetUp() override { Load({{std::string(PrefKeys::LEVEL), 1}}); }
  void Play() {
    ASSERT_TRUE(sph::UiTester::Tap("PageHome/btnStart"));
    engine.RunFrames(1, DT);
  }
  void Trigger(sph::GameObject& other) { Child().OnTriggerEnter(other); }
};

TEST_F(SecondFlowTest, TheHomePageStartsARunThatCarriesTheBallForward) {
  EXPECT_TRUE(gm->IsUI(E_UI::HOME));
  EXPECT_TRUE(Shown("PageHome"));
  EXPECT_TRUE(Shown("PanelUI"));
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
  EXPECT_EQ(cam->Parent(), player->transform());
  const float y0 = Ball().transform()->Position().y;
  Trigger(Thing("Water2"));
  EXPECT_TRUE(gm->IsUI(E_UI::FAIL));
  EXPECT_EQ(cam->Parent(), nullptr);
  EXPECT_NEAR(Ball().transform()->Position().y, y0 - 1.0f, 1e-4f);
  Seconds(1.4);
  EXPECT_FALSE(Shown("PanelDialog"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("PanelDialog"));
  EXPECT_EQ(sph::UiTester::FindControl("PanelDialog/title")->GetComponent<sph::Text>()->text, "Fail");
  EXPECT_EQ(sph::ParticleRecord::Count("WaterFx", sph::ParticleEventKind::PLAY), 0u);
  // Bobbing on: splashes at the end of every second half-cycle (3 s, 6 s …).
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/noBtn"));  // close it, to see it is not opened again
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 300; ++i) {
    engine.RunFrames(1, DT);
    lowest = std::min(lowest, Ball().transform()->Position().y);
    highest = std::max(highest, Ball().transform()->Position().y);
  }
  EXPECT_NEAR(highest - lowest, 0.5f, 0.05f);
  EXPECT_EQ(sph::ParticleRecord::Count("WaterFx", sph::ParticleEventKind::PLAY), 2u);
  EXPECT_FALSE(Shown("PanelDialog"));
}

TEST_F(SecondFlowTest, TheFinishLineStoresTheRunnerStartAtOnceAndTheStairStopsOnTheOwnValue) {
  Play();
  Show(2);  // ball 8
  SecondMover* mover = SecondMover::Instance.Get();
  sph::GameObject* line = engine.FindWithTag("FinishLine");
  ASSERT_TRUE(mover && line);
  mover->follower->RestartAtDistance(mover->course->Project(line->transform()->Position()) - 6.0f);
  for (int i = 0; i < 120 && !gm->IsUI(E_UI::ENDING); ++i) engine.RunFrames(1, DT);
  ASSERT_TRUE(gm->IsUI(E_UI::ENDING));
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 2);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::PATHCREATORID, 0), 1);
  EXPECT_EQ(sph::AudioRecord::Starts("step0"), 0u);  // the stair is still ahead
  Seconds(6.0);
  // Blocks 2 and 4 only sound; block 8 stops the ball and opens the level-up page.
  EXPECT_EQ(sph::AudioRecord::Starts("step0"), 1u);
  EXPECT_EQ(sph::AudioRecord::Starts("step1"), 1u);
  EXPECT_EQ(sph::AudioRecord::Starts("step2"), 1u);
  EXPECT_EQ(sph::AudioRecord::Starts("step3"), 0u);
  EXPECT_EQ(sph::AudioRecord::Starts("end"), 1u);
  EXPECT_TRUE(gm->ballStopped);
  EXPECT_TRUE(Shown("PageLevelUp"));
  const float z = player->transform()->Position().z;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(player->transform()->Position().z, z);
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnNextLevel"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "MainScene");
  ASSERT_TRUE(GameManager::instance && Player::instance);
  EXPECT_EQ(GameManager::instance->level, 2);
  EXPECT_EQ(Player::instance->pathCreatorID, 1);
}

TEST_F(SecondFlowTest, FailDialogYesSkipsToTheRunnerOnLevelTwoCourseOne) {
  Play();
  Show(0);
  Trigger(Thing("Kill"));
  engine.RunFrames(1, DT);
  ASSERT_TRUE(Shown("PanelDialog"));
  EXPECT_FALSE(Shown("PanelDialog/canCloseBtn"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/yesBtn"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "MainScene");
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 2);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::PATHCREATORID, 0), 1);
}

TEST_F(SecondFlowTest, FailDialogNoReturnsHomeWithoutMovingTheBallAndPlayGoesOnFromThere) {
  Play();
  Seconds(0.5);
  Trigger(Thing("Kill"));
  engine.RunFrames(1, DT);
  const glm::vec3 at = player->transform()->Position();
  ASSERT_TRUE(sph::UiTester::Tap("PanelDialog/noBtn"));
  engine.RunFrames(1, DT);
  EXPECT_TRUE(gm->IsUI(E_UI::HOME));
  EXPECT_FALSE(Shown("PanelDialog"));
  EXPECT_TRUE(Shown("PanelUI"));
  EXPECT_EQ(player->transform()->Position(), at);
  EXPECT_EQ(sph::Prefs::GetInt(PrefKeys::LEVEL, 0), 1);
  ASSERT_TRUE(sph::UiTester::Tap("PanelStart/btnStart"));
  Seconds(0.5);
  EXPECT_TRUE(gm->IsUI(E_UI::PLAYING));
  EXPECT_GT(player->transform()->Position().z, at.z);
}

TEST_F(SecondFlowTest, EnteringAgainRegistersTheListenersAgainAndOnlyTheLiveOnesAnswer) {
  EventManager* bus = EventManager::Instance();
  ASSERT_TRUE(bus);
  EXPECT_EQ(bus->ListenerCount("OnPlayingEvent"), 1u);
  engine.LoadSceneNow("SecondScene");
  engine.RunFrames(3, DT);
  EXPECT_EQ(bus->ListenerCount("OnPlayingEvent"), 2u);
  EventManager::Emit("OnPlayingEvent");
  EXPECT_TRUE(SecondGameManager::Instance->IsUI(E_UI::PLAYING));
  EXPECT_FALSE(log.Contains(sph::LogLevel::Error, ""));
}

TEST_F(SecondFlowTest, SettingsPanelOpensFromTheMainPanelAndItsCloseTogglesItOff) {
  ASSERT_TRUE(sph::UiTester::Tap("PageHome/btnStart"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelUI/btnSetting"));
  EXPECT_TRUE(Shown("PanelSetting"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelSetting/btnClose"));
  EXPECT_FALSE(Shown("PanelSetting"));
}

TEST_F(SecondFlowTest, LevelUpButtonsPublishTheirEventsAndThePanelVersionOnlyLogs) {
  int x3 = 0, replay = 0;
  sph::GameObject* probe = sph::CreateObject("Probe");
  EventManager::On("OnClickedX3GoldEvent", EventListener(probe, "x3", [&](const EventMessagePtr&) { ++x3; }));
  EventManager::On("OnReplayEvent", EventListener(probe, "replay", [&](const EventMessagePtr&) { ++replay; }));
  SecondUIManager::Instance->OpenWinUI();
  engine.RunFrames(1, DT);
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnX3Gold"));
  ASSERT_TRUE(sph::UiTester::Tap("PageLevelUp/btnReplay"));
  EXPECT_EQ(x3, 1);
  EXPECT_EQ(replay, 1);
  EXPECT_TRUE(log.Contains("X3 GOLD"));
  sph::UiTester::FindControl("PanelLevelUp")->SetActive(true);
  log.Clear();
  ASSERT_TRUE(sph::UiTester::Tap("PanelLevelUp/btnX3Gold"));
  ASSERT_TRUE(sph::UiTester::Tap("PanelLevelUp/btnNextLevel"));
  EXPECT_EQ(x3, 1);
  EXPECT_TRUE(log.Contains("Next Level"));
  engine.RunFrames(2, DT);
  EXPECT_EQ(Scene(), "SecondScene");
}

}  // namespace
