// What each kind of contact does to the second scene's ball in each of the
// controller's states.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "SecondSceneFixture.h"

namespace {

using E_UI = Constants::E_UI;
using second_test::SecondSceneFixture;

class SecondStateTableTest : public SecondSceneFixture {
 protected:
  void SetUp() override { Load(); }

  // Runs one contact on ball 4 standing in `state`, steps a few frames and
  // says what came of it.
  std::string Outcome(E_UI state, const std::function<void()>& contact, sph::Rigidbody* watched = nullptr) {
    // The caller must already show ball index 1, since the checks below compare with that index.
    // Their order matters: a change of state is reported before any change of ball, so a contact
    // that did both would read as the state.
    gm->SetUI(state);
    contact();
    // A few frames let effects that do not happen inside the contact call itself count towards the
    // outcome.
    engine.RunFrames(3, DT);
    if (!gm->IsUI(state)) return std::string("state ") + std::string(ToString(gm->e_UI));
    if (player->childBallID > 1) return "merged";
    if (player->childBallID < 1) return "lowered";
    // Winning leaves the state at ENDING, so it can only be told by the page that opens.
    if (Shown("PageLevelUp")) return "won";
    // Slower movement counts as nothing, and without a watched body a push is never reported.
    if (watched && glm::length(watched->velocity()) > 3.0f) return "pushed";
    return "nothing";
  }
  // Calls the shown ball's handler directly, so the outcome does not depend on the physics finding
  // an overlap.
  void Trigger(sph::GameObject& other) { Child().OnTriggerEnter(other); }
};

// Runs 8 contacts in 4 states, 32 cases in all, each compared with one word from the table.
TEST_F(SecondStateTableTest, EachContactInEachState) {
  struct Case {
    const char* contact;
    const char* home;
    const char* playing;
    const char* fail;
    const char* ending;
  };
  const Case cases[] = {
      {"obstacle", "lowered", "lowered", "lowered", "lowered"},
      {"kill", "nothing", "state FAIL", "nothing", "nothing"},
      {"finish line", "nothing", "state ENDING", "nothing", "nothing"},
      {"same value", "nothing", "merged", "nothing", "nothing"},
      {"other value", "pushed", "pushed", "pushed", "pushed"},
      {"water", "nothing", "state FAIL", "nothing", "nothing"},
      {"stair step", "nothing", "nothing", "nothing", "pushed"},
      {"own block", "nothing", "nothing", "nothing", "won"},
  };
  for (const Case& c : cases) {
    // This order must match that of the expected words below, because one index picks from both.
    const E_UI states[] = {E_UI::HOME, E_UI::PLAYING, E_UI::FAIL, E_UI::ENDING};
    const char* expected[] = {c.home, c.playing, c.fail, c.ending};
    for (int s = 0; s < 4; ++s) {
      // A fresh scene for each case keeps tags, the flag and the shown ball from carrying over
      // from the case before.
      Load();
      sph::GameObject& ball = Show(1);
      engine.RunFrames(40, DT);  // the shown ball drops onto the road
      sph::Rigidbody* watched = nullptr;
      std::function<void()> contact;
      const std::string what = c.contact;
      if (what == "obstacle") {
        contact = [&] { Trigger(Thing("Obstacle")); };
      } else if (what == "kill") {
        contact = [&] { Trigger(Thing("Kill")); };
      } else if (what == "finish line") {
        contact = [&] { Trigger(Thing("FinishLine")); };
      } else if (what == "same value") {
        contact = [&] { Touch(RoadsideBall("4")); };
      } else if (what == "other value") {
        // Made before the contact runs, unlike the other touched objects, because its body has to
        // be known in order to be watched.
        sph::GameObject& other = RoadsideBall("16");
        watched = other.GetComponent<sph::Rigidbody>();
        contact = [&] { Touch(other); };
      } else if (what == "water") {
        contact = [&] { Trigger(Thing("Water2")); };
      } else if (what == "stair step") {
        // Here the player's own ball is the one thrown, which is why it was given time to come to
        // rest: leftover falling speed could pass for a push.
        watched = ball.GetComponent<sph::Rigidbody>();
        contact = [&] { Touch(Thing("FinishStair")); };
      } else {
        // The tag equals the value of ball index 1, which is 4, and the layer marks it as a finish
        // block, so this is the ball's own block.
        contact = [&] { Trigger(Thing("4", sph::Layers::FINISH_CUBE)); };
      }
      SCOPED_TRACE(what + " in " + std::string(ToString(states[s])));
      EXPECT_EQ(Outcome(states[s], contact, watched), expected[s]);
    }
  }
}

TEST_F(SecondStateTableTest, BallTwoOnAnObstacleFailsOnlyWhilePlayingAndElseKeepsTheFlag) {
  // Index 0 is the 2 ball, which has no smaller ball to drop to.
  Show(0);
  gm->SetUI(E_UI::HOME);
  Trigger(Thing("Obstacle"));
  EXPECT_TRUE(gm->IsUI(E_UI::HOME));
  EXPECT_TRUE(player->flag);
  // The flag stays set, so the next obstacle is ignored even while playing.
  gm->SetUI(E_UI::PLAYING);
  sph::GameObject& second = Thing("Obstacle");
  Trigger(second);
  EXPECT_TRUE(gm->IsUI(E_UI::PLAYING));
  // An obstacle that is dealt with loses its tag, so the kept tag shows that the contact was
  // ignored altogether.
  EXPECT_EQ(second.tag(), "Obstacle");

  Load();
  Show(0);
  gm->SetUI(E_UI::PLAYING);
  Trigger(Thing("Obstacle"));
  EXPECT_TRUE(gm->IsUI(E_UI::FAIL));
  engine.RunFrames(2, DT);
  EXPECT_TRUE(Shown("PanelDialog"));
}

TEST_F(SecondStateTableTest, AnObstacleShowsTheBallBelowAndThrowsOffAPieceForTwoSeconds) {
  sph::GameObject& ball = Show(3);
  gm->SetUI(E_UI::PLAYING);
  sph::GameObject& obstacle = Thing("Obstacle");
  Trigger(obstacle);
  EXPECT_EQ(obstacle.tag(), "Untagged");
  EXPECT_EQ(player->childBallID, 2);
  EXPECT_FALSE(ball.activeSelf());
  EXPECT_TRUE(player->Ball(2)->activeSelf());
  EXPECT_FALSE(player->flag);
  // The thrown piece carries the value of the ball below: index 3 is the 16 ball, so hitting an
  // obstacle leaves an "8" piece. The layer tells it apart from the player's own 8 ball.
  auto pieces = [&] {
    int n = 0;
    for (sph::GameObject* o : engine.AllObjects())
      if (o->activeInHierarchy() && o->tag() == "8" && o->layer() == sph::Layers::PLAYER_BALL_NO_SCRIPT) ++n;
    return n;
  };
  EXPECT_EQ(pieces(), 1);
  Seconds(2.1);
  EXPECT_EQ(pieces(), 0);
}

TEST_F(SecondStateTableTest, MergesRaiseTheBallOnceAtATimeAndTopOutAt2048) {
  sph::GameObject& ball = Show(1);
  gm->SetUI(E_UI::PLAYING);
  sph::GameObject& first = RoadsideBall("4");
  sph::GameObject& second = RoadsideBall("4", {-2, 0, 0});
  // Kept because the first merge raises the index at once, after which Child() would return the 8
  // ball. The second contact has to reach the 4 ball that is still merging.
  SecondPlayerChild& four = Child();
  Touch(first);
  // A second same-value ball while the first merge runs: untagged and left in place.
  sph::Collision c;
  c.gameObject = &second;
  four.OnCollisionEnter(c);
  // Raised by one, from 1 to 2, although two matching balls were touched.
  EXPECT_EQ(player->childBallID, 2);
  EXPECT_EQ(second.tag(), "Untagged");
  engine.RunFrames(8, DT);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_FALSE(ball.activeSelf());
  EXPECT_TRUE(player->Ball(2)->activeSelf());
  // The flag must be clear again after the merge, or the contacts that follow would be ignored.
  EXPECT_FALSE(player->flag);

  Show(9);
  Touch(RoadsideBall("1024"));
  EXPECT_EQ(player->childBallID, 10);
  EXPECT_FLOAT_EQ(player->rotationSpeed, SecondPlayer::TOP_SPIN);
  engine.RunFrames(8, DT);
  // Index 10 is the last ball, so an equal value no longer merges and the other ball keeps its
  // tag.
  sph::GameObject& other2048 = RoadsideBall("2048");
  Touch(other2048);
  EXPECT_EQ(other2048.tag(), "2048");
  EXPECT_EQ(player->childBallID, 10);
}

}  // namespace
