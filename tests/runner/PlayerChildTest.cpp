/*
 * Pins what happens when the player's ball meets a roadside ball, an obstacle, the finish or
 * water. Most tests hand over one contact through BallScene, check what changes at once, then step
 * time and check what follows later. Two guards run through the rules: Player::flag is held from
 * the start of a merge until the swap and keeps obstacles and further merges from changing the
 * ball, and a used obstacle or roadside ball is set to "Untagged" so that it cannot count twice.
 * The last test sends its contacts through physics instead.
 */
#include <gtest/gtest.h>

#include "PlayerChildFixture.h"
#include "platform/Log.h"

using ball_test::BallScene;
using ball_test::ValueTag;

namespace {

size_t Starts(const char* clip) { return sph::AudioRecord::Starts(clip); }

}  // namespace

// ---------------------------------------------------------------- merging

TEST(PlayerChildMerge, SameValueRoadsideBallRaisesTheBallAndSwapsItAfterTheAbsorbMove) {
  struct Case {
    int from;
    float speedAfter;  // 0: unchanged
    float spinAfter;
  };
  // Going from index 9 to 10 reaches the largest value and also sets speed 15 and spin 35. The two
  // smaller merges must leave the 12 set below alone.
  for (const Case c : {Case{0, 0, 0}, Case{4, 0, 0}, Case{9, 15, 35}}) {
    SCOPED_TRACE("ball " + ValueTag(c.from));
    BallScene s;
    s.player->SetSpeed(12.0f);
    s.player->_rotationSpeed = 12.0f;
    sph::GameObject& old = s.SetBall(c.from);
    // The next ball was built at the default position, so finding it at 2.5 later shows that it
    // took over the old ball's place.
    old.transform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
    sph::GameObject& other = s.Roadside(ValueTag(c.from), old.transform()->Position() + glm::vec3(0, 0, 1.5f));

    s.Touch(other);
    // Tag, index and score change within the contact itself; only the visible swap is delayed. A
    // second contact with the same roadside ball therefore finds no matching value.
    EXPECT_EQ(other.tag(), "Untagged");
    EXPECT_EQ(s.player->childBallID, c.from + 1);
    EXPECT_EQ(s.player->score, Player::SCORE_BALL[static_cast<size_t>(c.from + 1)]);
    EXPECT_TRUE(s.player->flag);
    EXPECT_EQ(Starts("upgrade"), 1u);
    EXPECT_EQ(sph::Vibration::Buzzes(), 1u);
    EXPECT_TRUE(old.activeSelf()) << "the swap waits for the absorb move";
    EXPECT_FLOAT_EQ(s.player->_speed, c.speedAfter ? c.speedAfter : 12.0f);
    EXPECT_FLOAT_EQ(s.player->originSpeed, c.speedAfter ? c.speedAfter : 12.0f);
    EXPECT_FLOAT_EQ(s.player->_rotationSpeed, c.spinAfter ? c.spinAfter : 12.0f);

    s.Seconds(0.2);
    sph::GameObject& next = *s.balls[static_cast<size_t>(c.from + 1)];
    EXPECT_FALSE(old.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_TRUE(next.transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(next.transform()->LocalPosition(), glm::vec3(0.0f, 2.5f, 0.0f));
    EXPECT_FALSE(other.activeSelf());
    // Shrunk toward 0.1 for the two thirds of the way the 0.1 s move covers.
    EXPECT_NEAR(other.transform()->LocalScale().x, 0.45f, 0.08f);
    EXPECT_FALSE(s.player->flag);
    EXPECT_EQ(s.player->childBallID, c.from + 1);
  }
}

TEST(PlayerChildMerge, BallsThatMustNotMergeAreLeftAsTheyAre) {
  struct Case {
    const char* label;
    int ball;
    std::string otherTag;
    int otherLayer;
    bool flagSet;
    std::string tagAfter;  // the other's tag afterwards
  };
  // Index 10 has no next value to go to, and a piece is told from a roadside ball by its layer. In
  // the third case the roadside ball loses its tag although no merge follows, so it cannot match
  // the ball's value later either.
  const Case cases[] = {
      {"two 2048 balls", 10, "2048", sph::Layers::ENEMY, false, "2048"},
      {"a piece broken off earlier", 3, "16", sph::Layers::PLAYER_BALL_NO_SCRIPT, false, "16"},
      {"reached during another change", 3, "16", sph::Layers::ENEMY, true, "Untagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BallScene s;
    sph::GameObject& ball = s.SetBall(c.ball);
    s.player->flag = c.flagSet;
    sph::GameObject& other = s.Roadside(c.otherTag, ball.transform()->Position() + glm::vec3(0, 0, 2), c.otherLayer);
    s.Touch(other);
    // Longer than the 0.1 s absorb move, so a merge started by mistake would have shown its swap
    // by now.
    s.Seconds(0.3);
    EXPECT_EQ(other.tag(), c.tagAfter);
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(s.player->childBallID, c.ball);
    EXPECT_TRUE(ball.activeSelf());
    EXPECT_EQ(Starts("upgrade"), 0u);
    EXPECT_EQ(s.player->flag, c.flagSet);
  }
}

TEST(PlayerChildKnock, OtherValueRoadsideBallIsKnockedAwayFromTheBall) {
  BallScene s;
  s.player->SetSpeed(12.0f);
  sph::GameObject& ball = s.SetBall(1);
  sph::GameObject& other = s.Roadside("8", ball.transform()->Position() + glm::vec3(3, 0, 4));
  s.Touch(other);
  // offset (3, 0, 4) × distance 5 × speed 12 × 0.5
  const glm::vec3 v = other.GetComponent<sph::Rigidbody>()->velocity();
  // 3 × 5 × 12 × 0.5 = 90 and 4 × 5 × 12 × 0.5 = 120. The offset is not normalised before it is
  // multiplied by the distance, so the knock grows with the square of the distance: here 5 × 5 × 6
  // = 150 in all.
  EXPECT_NEAR(v.x, 90.0f, 1e-3f);
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);
  EXPECT_NEAR(v.z, 120.0f, 1e-3f);
  EXPECT_EQ(other.tag(), "8");
  EXPECT_EQ(Starts("hit"), 1u);
  EXPECT_EQ(sph::Vibration::Buzzes(), 1u);
  EXPECT_EQ(s.player->childBallID, 1);
}

TEST(PlayerChildKnock, SoundAndVibrationFollowTheSettings) {
  BallScene s;
  s.gm->isAudioOpen = 0;
  s.gm->haptics = 0;
  sph::GameObject& ball = s.SetBall(1);
  s.Touch(s.Roadside("8", ball.transform()->Position() + glm::vec3(1, 0, 0)));
  // Index 1 is value 4, so this touch takes the merge path, while the 8 before it took the knock
  // path. Both have to stay silent.
  s.Touch(s.Roadside("4", ball.transform()->Position() + glm::vec3(-1, 0, 0)));
  EXPECT_EQ(Starts("hit"), 0u);
  EXPECT_EQ(Starts("upgrade"), 0u);
  EXPECT_EQ(sph::Vibration::Buzzes(), 0u);
}

// ---------------------------------------------------------------- obstacles

TEST(PlayerChildObstacle, EachBallOnASawAndOnAStone) {
  // A saw costs one value unless the ball is already the smallest; a rolling
  // stone ends the run whatever the value.
  struct Case {
    const char* label;
    int ball;
    // Saw and stone carry the same tag, "Obstacle", and are built alike; the name alone tells them
    // apart here.
    const char* obstacleName;
    const char* reason;  // nullptr: the run goes on with one value less
  };
  const Case cases[] = {
      {"ball 2 on a saw", 0, "saw", "score"},
      {"ball 4 on a saw", 1, "saw", nullptr},
      {"ball 8 on a saw", 2, "saw", nullptr},
      {"ball 2048 on a saw", 10, "saw", nullptr},
      {"ball 2 on a rolling stone", 0, "RollStone", "kill"},
      {"ball 4 on a rolling stone", 1, "RollStone", "kill"},
      {"ball 64 on a rolling stone", 5, "RollStone", "kill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BallScene s;
    sph::GameObject& ball = s.SetBall(c.ball);
    sph::GameObject& obstacle = s.Trigger(c.obstacleName, "Obstacle");
    s.Enter(obstacle);
    EXPECT_EQ(obstacle.tag(), "Untagged");
    EXPECT_EQ(Starts("obstacle"), 1u);
    EXPECT_EQ(sph::Vibration::Buzzes(), 1u);
    if (c.reason) {
      EXPECT_EQ(ball_test::BallScene::FailReasons(), std::vector<std::string>{c.reason});
      EXPECT_TRUE(s.gm->_isStopped);
      EXPECT_EQ(s.gm->e_UI, Constants::E_UI::DEAD);
      EXPECT_EQ(s.player->childBallID, c.ball) << "the ball keeps its value";
      EXPECT_TRUE(ball.activeSelf());
    } else {
      EXPECT_TRUE(ball_test::BallScene::FailReasons().empty());
      EXPECT_FALSE(s.gm->_isStopped);
      EXPECT_EQ(s.player->childBallID, c.ball - 1);
      EXPECT_EQ(s.player->score, Player::SCORE_BALL[static_cast<size_t>(c.ball - 1)]);
      EXPECT_FALSE(ball.activeSelf());
      EXPECT_TRUE(s.balls[static_cast<size_t>(c.ball - 1)]->activeSelf());
      // The piece carries the value the ball drops to, not the one it had: an 8 on a saw becomes a
      // 4 and sheds a 4.
      EXPECT_NE(s.ActivePiece(ball_test::ValueTag(c.ball - 1)), nullptr);
    }
  }
}

TEST(PlayerChildObstacle, SawCostsOneValueAndAPieceFliesOff) {
  // The touch-obstacle report 2 s later carries the value the ball has then.
  for (const bool mergedBack : {false, true}) {
    SCOPED_TRACE(mergedBack ? "merged back within 2 s" : "no merge");
    BallScene s;
    sph::GameObject& hit = s.SetBall(5);
    // Differs from both the default position and BALL_HEIGHT, so the smaller ball can have this
    // height only by taking it from the ball that was hit.
    hit.transform()->SetLocalPosition({0.0f, -1.5f, 0.0f});
    sph::GameObject& saw = s.Trigger("saw", "Obstacle");
    s.Enter(saw);

    sph::GameObject& smaller = *s.balls[4];
    EXPECT_EQ(saw.tag(), "Untagged");
    EXPECT_EQ(s.player->childBallID, 4);
    EXPECT_EQ(s.player->score, 32);
    EXPECT_FALSE(s.player->flag);
    EXPECT_FALSE(hit.activeSelf());
    EXPECT_TRUE(smaller.activeSelf());
    EXPECT_TRUE(smaller.transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(smaller.transform()->LocalPosition(), glm::vec3(0.0f, -1.5f, 0.0f));
    sph::GameObject* piece = s.ActivePiece("32");
    ASSERT_NE(piece, nullptr);
    s.engine.Frame(0.02);
    // Tests the side, not the strength: a positive dot product means that the piece moves toward
    // its own right, whichever way it is turned.
    EXPECT_GT(glm::dot(piece->GetComponent<sph::Rigidbody>()->velocity(), piece->transform()->Right()), 0.0f);
    EXPECT_TRUE(ball_test::BallScene::FailReasons().empty());

    if (mergedBack) {
      // Index 4 is value 32, so a roadside 32 brings the ball back to index 5 while the report is
      // still waiting.
      s.Touch(s.Roadside("32", smaller.transform()->Position() + glm::vec3(0, 0, 1)));
      s.Seconds(0.5);
      ASSERT_EQ(s.player->childBallID, 5);
    }
    // At most about 0.52 s have passed since the hit, so the report must not be out yet. Without
    // the merge it is only 0.02 s, and the next 2 s end just past the wait, at about 2.02 s.
    EXPECT_TRUE(BallScene::Events("touch_obstacle").empty());
    s.Seconds(2.0);
    EXPECT_EQ(s.ActivePiece("32"), nullptr);
    const auto reports = BallScene::Events("touch_obstacle");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(BallScene::Param(reports[0], "value"), mergedBack ? "64" : "32");
    EXPECT_TRUE(s.Ball().activeSelf()) << "the ball shown after the wait stays shown";
  }
}

TEST(PlayerChildObstacle, FlagBlocksAHitAndTheObstacleStaysArmed) {
  BallScene s;
  s.SetBall(3);
  sph::GameObject& saw = s.Trigger("saw", "Obstacle");
  s.player->flag = true;
  s.Enter(saw);
  // A blocked obstacle keeps its tag and can hit again once the flag is cleared. That differs from
  // a roadside ball touched under the flag, which loses its tag for good.
  EXPECT_EQ(saw.tag(), "Obstacle");
  EXPECT_EQ(s.player->childBallID, 3);
  EXPECT_EQ(Starts("obstacle"), 0u);

  s.player->flag = false;
  s.Enter(saw);
  EXPECT_EQ(saw.tag(), "Untagged");
  EXPECT_EQ(s.player->childBallID, 2);
  s.Enter(saw);  // disarmed: a second pass costs nothing
  EXPECT_EQ(s.player->childBallID, 2);
}

TEST(PlayerChildObstacle, MergeInProgressBlocksAnObstacle) {
  BallScene s;
  sph::GameObject& ball = s.SetBall(3);
  s.Touch(s.Roadside("16", ball.transform()->Position() + glm::vec3(0, 0, 1)));
  sph::GameObject& saw = s.Trigger("saw", "Obstacle");
  // The index is already 4, so this contact reaches the rules of a ball that is not shown yet. It
  // is blocked all the same because the flag belongs to the player, not to a single ball.
  s.Enter(saw);
  EXPECT_EQ(saw.tag(), "Obstacle");
  // Long enough for the absorb move to end and clear the flag, after which the same saw costs the
  // new ball its value.
  s.Seconds(0.2);
  EXPECT_EQ(s.player->childBallID, 4);
  s.Enter(saw);
  EXPECT_EQ(s.player->childBallID, 3);
}

// ---------------------------------------------------------------- finish

TEST(PlayerChildFinish, FinishLineStartsTheRunOut) {
  struct Case {
    int ball;
    float spin;
  };
  // The speed becomes 15 for both, while the spin depends on the value: 35 at index 10 and 25 at
  // index 6. Where between them it changes is not pinned here.
  for (const Case c : {Case{10, 35.0f}, Case{6, 25.0f}}) {
    SCOPED_TRACE("ball " + ValueTag(c.ball));
    BallScene s;
    s.player->SetSpeed(12.0f);
    sph::GameObject& ball = s.SetBall(c.ball);
    sph::GameObject& line = s.Trigger("finishLine", "FinishLine");
    sph::GameObject* mark = sph::CreateObject("glideTo", line.transform());
    // Put far below the ball on purpose. The rule has to lift the mark to the ball's height before
    // the glide, or the ball would sink on its way there.
    mark->transform()->SetPosition({2.0f, -30.0f, ball.transform()->Position().z + 3.0f});
    s.Enter(line);
    EXPECT_TRUE(s.gm->_finishLineOn);
    EXPECT_FLOAT_EQ(s.player->_speed, 15.0f);
    EXPECT_FLOAT_EQ(s.player->originSpeed, 15.0f);
    EXPECT_FLOAT_EQ(s.player->_rotationSpeed, c.spin);
    EXPECT_TRUE(s.finishObject->activeSelf());
    EXPECT_FALSE(s.cams[0]->activeSelf());
    EXPECT_TRUE(s.cams[1]->activeSelf());
    EXPECT_FLOAT_EQ(mark->transform()->Position().y, ball.transform()->Position().y);
    // Set while the glide is under way and different from 1, so a glide that wrote a default size
    // would be noticed.
    ball.transform()->SetLocalScale(glm::vec3(2.5f));
    s.Seconds(0.5);
    EXPECT_NEAR(glm::length(ball.transform()->Position() - mark->transform()->Position()), 0.0f, 1e-3f);
    EXPECT_EQ(ball.transform()->LocalScale(), glm::vec3(2.5f)) << "the glide keeps the ball's size";
  }
}

TEST(PlayerChildFinish, BallWinsOnTheFirstCubeOfItsOwnValue) {
  BallScene s;
  sph::GameObject& ball = s.SetBall(3);
  sph::GameObject& cube8 = s.Trigger("cube", "8", sph::Layers::FINISH_CUBE);
  sph::GameObject& cube16 = s.Trigger("cube", "16", sph::Layers::FINISH_CUBE);

  s.Enter(cube16);  // before the finish line cubes mean nothing
  EXPECT_FALSE(s.gm->_isStopped);

  // Set by hand instead of crossing a line. From here on cubes count, but only one whose tag
  // equals the ball's value, which is 16 for index 3; the 8 leaves the run going.
  s.gm->_finishLineOn = true;
  s.Enter(cube8);
  EXPECT_FALSE(s.gm->_isStopped);
  EXPECT_TRUE(BallScene::Events("page_finish").empty());

  s.Enter(cube16);
  EXPECT_TRUE(s.gm->_isStopped);
  EXPECT_NEAR(ball.transform()->EulerAngles().x, 35.0f, 1e-3f);
  s.Enter(cube16);  // bounced out and back in: still one win
  const auto shown = BallScene::Events("page_finish");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(BallScene::Param(shown[0], "m_name"), "show");
  EXPECT_EQ(BallScene::Param(shown[0], "score"), "16");
}

TEST(PlayerChildFinish, StairThrowsTheBallUpHarderForTheTwoLargestBalls) {
  struct Case {
    int ball;
    bool stopped;
    float lift;  // 0: no throw
  };
  for (const Case c : {Case{9, false, 220.0f}, Case{10, false, 220.0f}, Case{4, false, 180.0f}, Case{4, true, 0.0f}}) {
    SCOPED_TRACE("ball " + ValueTag(c.ball) + (c.stopped ? " stopped" : ""));
    BallScene s;
    s.player->SetSpeed(15.0f);
    sph::GameObject& ball = s.SetBall(c.ball);
    auto* rb = ball.GetComponent<sph::Rigidbody>();
    // A kinematic body ignores forces, so the ball is made dynamic, and its mass is fixed so that
    // the resulting velocity can be worked out.
    rb->SetIsKinematic(false);
    rb->SetMass(1000.0f);
    s.gm->_isStopped = c.stopped;
    sph::GameObject& stair = s.Trigger("stair", "FinishStair");
    s.Touch(stair);
    s.engine.Frame(0.02);
    // The throw is lift × 3 × speed as an impulse, divided by the mass: 220 × 3 × 15 / 1000 = 9.9
    // for the two largest balls and 180 × 3 × 15 / 1000 = 8.1 for index 4. The tolerance of 0.05
    // keeps the two well apart. A stopped game gives 0.
    EXPECT_NEAR(rb->velocity().y, c.lift * 3.0f * 15.0f / 1000.0f, 0.05f);
  }
}

TEST(PlayerChildWater, WaterEndsTheRun) {
  BallScene s;
  sph::GameObject& ball = s.SetBall(2);
  // Turned first, so that the identity rotation checked afterwards can only come from the water
  // rule.
  ball.transform()->SetLocalEulerAngles({40.0f, 10.0f, 0.0f});
  s.Enter(s.Trigger("water", "Water2"));
  EXPECT_EQ(BallScene::FailReasons(), std::vector<std::string>{"water"});
  EXPECT_TRUE(s.gm->_isStopped);
  EXPECT_EQ(ball.transform()->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(s.cams[1]->activeSelf());
  EXPECT_TRUE(s.finishObject->activeSelf());
  // Falling on through a second water trigger fails nothing more.
  s.Enter(s.Trigger("catcher", "Water2"));
  EXPECT_EQ(BallScene::FailReasons(), std::vector<std::string>{"water"});
}

// The rules above called through the physics layer: a roadside ball rolling
// into the ball and the ball passing through an obstacle's trigger.
TEST(PlayerChildPhysics, ContactsReachTheRulesThroughThePhysicsLayer) {
  struct Case {
    const char* label;
    bool obstacle;
    int after;
  };
  for (const Case c : {Case{"same-value roadside ball", false, 4}, Case{"saw trigger", true, 2}}) {
    SCOPED_TRACE(c.label);
    BallScene s;
    sph::GameObject& ball = s.SetBall(3);
    // In the saw case the ball itself has to travel, and a set velocity carries only a body that
    // is not kinematic.
    ball.GetComponent<sph::Rigidbody>()->SetIsKinematic(false);
    const glm::vec3 at = ball.transform()->Position();
    if (c.obstacle) {
      sph::GameObject& saw = s.Trigger("saw", "Obstacle");
      saw.transform()->SetPosition(at + glm::vec3(0, 0, 4));
      ball.GetComponent<sph::Rigidbody>()->SetVelocity({0, 0, 10});
    } else {
      sph::GameObject& other = s.Roadside("16", at + glm::vec3(0, 0, 4));
      other.GetComponent<sph::Rigidbody>()->SetVelocity({0, 0, -10});
    }
    // The two start 4 units apart and close at 10 per second, so they meet within 0.4 s. The rest
    // of the second lets the absorb move finish, without which the flag would still be set.
    s.Seconds(1.0);
    EXPECT_EQ(s.player->childBallID, c.after);
    EXPECT_FALSE(s.player->flag);
  }
}
