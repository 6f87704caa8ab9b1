// The follow player's ball in the assembled scene: steering within its
// limits, merges, obstacles and water.
#include "FollowSceneFixture.h"

#include <memory>

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "follow/FollowPlayerChild.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "scenes/FollowMaps.h"
#include "screens/PageDialogOld.h"

namespace {

using follow_test::FollowSceneFixture;

// Merges, obstacles and water are tested by calling the ball's handlers directly with hand-made
// objects, then stepping the engine so that the timed effects play out. SetUp taps the home page,
// so the run is already under way when a test body starts.
class FollowPlayerTest : public FollowSceneFixture {
 protected:
  void SetUp() override {
    Load();
    engine.SetInputSource(input);
    // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so player is not used
    // after a missed tap.
    ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
    player = FollowPlayer::instance.Get();
  }
  // Makes ball `index` the shown one, as a run would have.
  sph::GameObject& Show(int index) {
    // CurrentBall() follows childBallID, so the old ball has to be hidden before the index
    // changes. Index i holds the value 2 to the power i + 1: 0 is the 2 ball, 3 the 16 and 9 the
    // 1024.
    player->CurrentBall()->SetActive(false);
    player->childBallID = index;
    player->CurrentBall()->SetActive(true);
    return *player->CurrentBall();
  }
  FollowPlayerChild& Child() { return *player->CurrentBall()->GetComponent<FollowPlayerChild>(); }
  sph::GameObject& Obstacle(const std::string& name, int layer = 0) {
    sph::GameObject* o = sph::CreateObject(name);
    o->SetTag("Obstacle");
    o->SetLayer(layer);
    return *o;
  }
  std::string DialogTitle() {
    sph::GameObject* d = sph::UiTester::FindControl("PageDialogOld");
    // An absent or hidden dialog gives an empty string, so comparing with "" checks that no dialog
    // is up.
    return d && d->activeInHierarchy() ? d->GetComponent<PageDialogOld>()->title->text : "";
  }

  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  FollowPlayer* player = nullptr;
};

TEST_F(FollowPlayerTest, ADragOfATenthOfTheScreenSteersTwoUnitsAndNeverPastSeven) {
  const float w = static_cast<float>(sph::Screen::width());
  input->Press({w / 2, 300});
  input->MoveTo({w / 2 + w / 10, 300});
  engine.RunFrames(2, DT);
  EXPECT_NEAR(player->_sphere_x, 2.0f, 1e-4f);
  // At the rate just measured, 2 units for a tenth of the width, half the width asks for 10 units
  // and the limit cuts that to 7. The holder lags behind the target, so after two seconds it only
  // has to be within 0.1 of it.
  input->MoveTo({w, 300});
  engine.RunFrames(120, DT);
  EXPECT_FLOAT_EQ(player->_sphere_x, 7.0f);
  EXPECT_LE(player->Holder()->LocalPosition().x, 7.0f);
  EXPECT_GT(player->Holder()->LocalPosition().x, 6.9f);
}

TEST_F(FollowPlayerTest, A1024MergeMakes2048AtTopSpeedBoostedForOneSecond) {
  sph::GameObject& ball = Show(9);
  sph::GameObject* other = sph::Instantiate(FollowMaps::RoadsideBall(1024, sph::Layers::ENEMY, true));
  other->transform()->SetPosition(ball.transform()->Position() + glm::vec3(1.5f, 0, 0));
  sph::Collision c;
  c.gameObject = other;
  Child().OnCollisionEnter(c);
  EXPECT_EQ(player->childBallID, 10);
  EXPECT_FLOAT_EQ(player->runningSpeed(), 24.0f);
  Seconds(0.5);
  EXPECT_TRUE(player->Ball(10)->activeSelf());
  EXPECT_FALSE(ball.activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FALSE(player->flag);
  // Now 0.5 + 0.6 = 1.1 s after the merge, so the boost is over and the speed is back from 24 to
  // 20.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(player->runningSpeed(), 20.0f);
  // A 2048 meeting another 2048 changes nothing.
  sph::GameObject* top = sph::Instantiate(FollowMaps::RoadsideBall(2048, sph::Layers::ENEMY, true));
  c.gameObject = top;
  // Child() looks the component up again, so this collision goes to ball 10 and not to the hidden
  // ball that took the first one.
  Child().OnCollisionEnter(c);
  EXPECT_EQ(top->tag(), "2048");
  EXPECT_EQ(player->childBallID, 10);
}

TEST_F(FollowPlayerTest, AnObstacleCostsSixteenOneValueAndThrowsOffAnEight) {
  Show(3);
  Child().OnTriggerEnter(Obstacle("Spikes"));
  engine.RunFrames(1, DT);
  EXPECT_EQ(player->childBallID, 2);
  EXPECT_TRUE(player->Ball(2)->activeSelf());
  EXPECT_FALSE(player->Ball(3)->activeSelf());
  EXPECT_FALSE(player->flag);
  sph::GameObject* piece = nullptr;
  // The thrown-off 8 is a pooled object, so it is searched for in the pool. Tag and layer must
  // both match, and the layer is what marks it as out of play.
  for (const auto& ref : ObjectPooler::SharedInstance->pooledObjects)
    if (ref && ref->activeInHierarchy() && ref->tag() == "8" && ref->layer() == sph::Layers::PLAYER_BALL_NO_SCRIPT)
      piece = ref.Get();
  ASSERT_NE(piece, nullptr);
  // The piece is out of play: touching it does not merge the new 8 back up.
  sph::Collision c;
  c.gameObject = piece;
  Child().OnCollisionEnter(c);
  EXPECT_EQ(player->childBallID, 2);
  Seconds(2.1);
  EXPECT_FALSE(piece->activeInHierarchy());
  EXPECT_EQ(DialogTitle(), "");
}

TEST_F(FollowPlayerTest, ObstaclesThatEndTheRun) {
  struct Case { const char* label; int ball; const char* name; int layer; };
  for (const Case c : {Case{"a 2 ball on spikes", 0, "Spikes", 0}, Case{"a rolling stone", 5, "RollStone", 0},
                       Case{"an Obs wall", 4, "Wall", sph::Layers::OBS}}) {
    SCOPED_TRACE(c.label);
    // A failed run stays stopped, so each case reloads the scene and fetches the player again, as
    // the old pointer belonged to the previous scene. Balls 5 and 4 are the 64 and the 32, both
    // above the 16 that survives spikes, so here the stone's name and the wall's layer decide.
    engine.LoadSceneNow("FollowScene");
    engine.RunFrames(3, DT);
    ASSERT_TRUE(sph::UiTester::Tap("PageMain"));
    player = FollowPlayer::instance.Get();
    Show(c.ball);
    Child().OnTriggerEnter(Obstacle(c.name, c.layer));
    engine.RunFrames(1, DT);
    EXPECT_EQ(player->e_PLAYER_BALL_STATUS, Constants::PLAYER_BALL_STATUS::FAIL);
    EXPECT_EQ(player->runningSpeed(), 0.0f);
    EXPECT_EQ(DialogTitle(), "Fail");
    EXPECT_TRUE(player->flag) << "the run stays stopped until a restart";
  }
}

TEST_F(FollowPlayerTest, WaterFailsTheRunOnceAtTheEndOfTheFirstSink) {
  sph::GameObject* water = sph::CreateObject("Pond");
  water->SetTag("Water2");
  Child().OnTriggerEnter(*water);
  EXPECT_EQ(player->runningSpeed(), 0.0f);
  EXPECT_TRUE(FollowGameManager::instance->vCam[1]->gameObject()->activeSelf());
  // The checks at 1.4 s and 1.4 + 0.2 = 1.6 s bracket the end of the sink, when the dialog opens.
  Seconds(1.4);
  EXPECT_EQ(DialogTitle(), "");
  Seconds(0.2);
  EXPECT_EQ(DialogTitle(), "Fail");
  EXPECT_EQ(player->e_PLAYER_BALL_STATUS, Constants::PLAYER_BALL_STATUS::FAIL);
  // Retrying ends the bobbing and parks a fresh ball 2 at the start.
  ASSERT_TRUE(sph::UiTester::Tap("PageDialogOld/noBtn"));
  EXPECT_TRUE(Shown("PageMain"));
  // Four seconds is longer than two such sinks, so bobbing that outlived the retry would have time
  // to open the dialog again.
  Seconds(4.0);
  EXPECT_EQ(DialogTitle(), "");
  EXPECT_EQ(player->childBallID, 0);
  EXPECT_FALSE(player->flag);
}

}  // namespace
