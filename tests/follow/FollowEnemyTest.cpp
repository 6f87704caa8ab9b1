// Roadside balls of the follow scene: equal values merge into the next one
// from the pool; water sinks a ball and takes it out of play.
#include "FollowSceneFixture.h"

#include <glm/glm.hpp>

#include "core/ObjectPooler.h"
#include "follow/FollowEnemy.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/FollowMaps.h"

namespace {

using follow_test::FollowSceneFixture;

class FollowEnemyTest : public FollowSceneFixture {
 protected:
  void SetUp() override { Load(); }

  // A roadside ball well off the track, as the maps place them.
  sph::GameObject& Roadside(int value, glm::vec3 at) {
    sph::GameObject* b = sph::Instantiate(FollowMaps::RoadsideBall(value, sph::Layers::ENEMY, true));
    b->transform()->SetPosition(at);
    b->AddComponent<FollowEnemy>();
    engine.RunFrames(1, DT);  // its Start
    return *b;
  }
  static void Touch(sph::GameObject& a, sph::GameObject& b) {
    sph::Collision c;
    c.gameObject = &b;
    a.GetComponent<FollowEnemy>()->OnCollisionEnter(c);
    c.gameObject = &a;
    b.GetComponent<FollowEnemy>()->OnCollisionEnter(c);
  }
  static std::vector<sph::GameObject*> Shown(const std::string& tag) {
    std::vector<sph::GameObject*> out;
    for (const auto& ref : ObjectPooler::SharedInstance->pooledObjects)
      if (ref && ref->activeInHierarchy() && ref->tag() == tag) out.push_back(ref.Get());
    return out;
  }
};

TEST_F(FollowEnemyTest, TwoEightsBecomeOneSixteenPushedAwayFromTheOrigin) {
  sph::GameObject& a = Roadside(8, {60, 1, 100});
  sph::GameObject& b = Roadside(8, {63.0f, 1, 100});  // apart: only the touch below merges them
  EXPECT_EQ(a.GetComponent<FollowEnemy>()->nextTag, 16);
  const auto before = Shown("16");  // the level's own pair of eights has merged already
  Touch(a, b);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  auto sixteens = Shown("16");
  ASSERT_EQ(sixteens.size(), before.size() + 1);
  sph::GameObject* up = sixteens.back();
  EXPECT_EQ(up->layer(), sph::Layers::ENEMY);
  EXPECT_TRUE(up->GetComponent<sph::Rigidbody>()->useGravity());
  const glm::vec3 start = up->transform()->Position();
  EXPECT_LT(glm::length(start - glm::vec3(60, 1, 100)), 0.1f) << "popped up where the first ball stood";
  auto* enemy = up->GetComponent<FollowEnemy>();
  ASSERT_NE(enemy, nullptr);
  engine.RunFrames(2, DT);
  EXPECT_EQ(enemy->nextTag, 32);
  const glm::vec3 v = up->GetComponent<sph::Rigidbody>()->velocity();
  EXPECT_GT(glm::dot(glm::vec2(v.x, v.z), glm::normalize(glm::vec2(60, 100))), 0.0f) << "pushed away from the origin";
  // The merged balls never merge again.
  Touch(a, b);
  EXPECT_EQ(Shown("16").size(), before.size() + 1);
}

TEST_F(FollowEnemyTest, BallsThatMustNotMergeStayApart) {
  struct Case { int a, b; };
  for (const Case c : {Case{2048, 2048}, Case{4, 8}}) {
    SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
    sph::GameObject& a = Roadside(c.a, {-60, 1, 50});
    sph::GameObject& b = Roadside(c.b, {-61.5f, 1, 50});
    Touch(a, b);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(a.GetComponent<FollowEnemy>()->hasCollided);
  }
}

TEST_F(FollowEnemyTest, AWaterBallBobsTenSecondsOutOfPlayThenVanishes) {
  sph::GameObject& ball = Roadside(8, {60, 1, 140});
  sph::GameObject* water = sph::CreateObject("Pond");
  water->SetTag("Water2");
  ball.GetComponent<FollowEnemy>()->OnTriggerEnter(*water);
  EXPECT_EQ(ball.layer(), sph::Layers::PLAYER_BALL_NO_SCRIPT);
  const float y0 = ball.transform()->Position().y;
  Seconds(1.0);
  EXPECT_NEAR(ball.transform()->Position().y, y0 - FollowEnemy::SINK_DEPTH, 0.05f);
  // Another eight meeting it does not merge with a sinking ball.
  sph::GameObject& other = Roadside(8, {61.5f, 1, 140});
  Touch(other, ball);
  EXPECT_TRUE(other.activeSelf());
  Seconds(8.5);
  EXPECT_TRUE(ball.activeSelf());
  Seconds(0.6);
  EXPECT_FALSE(ball.activeSelf());
}

}  // namespace
