/*
 * Feeds contacts between roadside balls straight to their Enemy components and checks which pairs
 * merge, what the pool then shows and what happens to the old balls. A contact marks the balls and
 * a little scene time has to pass before the result is read, so the cases call Collide first and
 * then let the scene run. The burst template sits in a static registry, which the fixture fills
 * before each case and empties after it.
 */
#include <gtest/gtest.h>

#include "PlayerChildFixture.h"
#include "platform/Log.h"
#include "platform/media/ParticleSystem.h"
#include "runner/PrefabRegistry.h"

using ball_test::BallScene;

namespace {

// The merge burst as the scene registers it.
sph::Prefab Burst() {
  return sph::Prefab("Earn_enemy", [](sph::GameObject& root) { root.AddComponent<sph::ParticleSystem>(); });
}

// Delivers both halves of one contact by hand, a's first, each naming the other ball. The argument
// order therefore decides which ball reacts first. The first object must carry an Enemy; the
// second may lack one.
void Collide(sph::GameObject& a, sph::GameObject& b) {
  sph::Collision c;
  c.gameObject = &b;
  a.GetComponent<Enemy>()->OnCollisionEnter(c);
  c.gameObject = &a;
  if (auto* other = b.GetComponent<Enemy>()) other->OnCollisionEnter(c);
}

// Looks only at pooled objects, and skips empty references, hidden balls, other layers and other
// values.
std::vector<sph::GameObject*> ShownRoadside(const ObjectPooler& pool, const std::string& tag) {
  std::vector<sph::GameObject*> out;
  for (auto& ref : pool.pooledObjects)
    if (ref && ref->activeInHierarchy() && ref->layer() == sph::Layers::ENEMY && ref->tag() == tag) out.push_back(ref.Get());
  return out;
}

struct EnemyMerge : ::testing::Test {
  void SetUp() override { PrefabRegistry::Register(std::string(Enemy::BOOM_PARTICLE_PATH), Burst()); }
  void TearDown() override { PrefabRegistry::Clear(); }
};

}  // namespace

TEST_F(EnemyMerge, TwoEqualRoadsideBallsBecomeOneOfTheNextValueWhereTheSecondStood) {
  BallScene s;
  sph::GameObject& first = s.Roadside("8", {0, 0, 20});
  sph::GameObject& second = s.Roadside("8", {1, 0, 21});
  second.transform()->SetLocalScale(glm::vec3(1.4f));
  Collide(second, first);  // the second ball's contact comes first

  EXPECT_TRUE(first.GetComponent<Enemy>()->hasCollided);
  EXPECT_TRUE(second.GetComponent<Enemy>()->hasCollided);
  sph::Transform* burst = second.transform()->ChildCount() ? second.transform()->GetChild(0) : nullptr;
  ASSERT_NE(burst, nullptr);
  // The burst hangs under the second ball and its scale follows that ball's: 0.222 × 1.4 is about
  // 0.311.
  EXPECT_NEAR(burst->LocalScale().x, 0.222f * 1.4f, 1e-5f);

  s.Seconds(0.1);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  const auto sixteens = ShownRoadside(*s.pool, "16");
  ASSERT_EQ(sixteens.size(), 1u);
  // Shown at once where the second ball stood; the two old balls shove it a
  // little while they are still there.
  EXPECT_LT(glm::length(sixteens[0]->transform()->Position() - glm::vec3(1, 0, 21)), 0.5f);
  EXPECT_FALSE(sixteens[0]->GetComponent<Enemy>()->hasCollided);
  // On a ball tagged 16, _tag holds 32, the doubled value and not a copy of its own tag.
  EXPECT_EQ(sixteens[0]->GetComponent<Enemy>()->_tag, "32");

  s.Seconds(3.0);
  EXPECT_TRUE(sixteens[0]->activeSelf()) << "a merged ball stays on the road";
}

TEST_F(EnemyMerge, BallsThatMustNotMergeStayApart) {
  struct Case {
    const char* label;
    std::string a, b;
    int bLayer;
  };
  const Case cases[] = {
      {"different values", "8", "16", sph::Layers::ENEMY},
      {"two 2048 balls", "2048", "2048", sph::Layers::ENEMY},
      {"a player's ball of the same value", "8", "8", sph::Layers::PLAYER_BALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BallScene s;
    sph::GameObject& a = s.Roadside(c.a, {0, 0, 20});
    sph::GameObject& b = s.Roadside(c.b, {1, 0, 20}, c.bLayer);
    Collide(a, b);
    s.Seconds(0.2);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(a.GetComponent<Enemy>()->hasCollided);
    // These are the doubles of 8, 16 and 2048. The first row has a ball of value 16 itself, which
    // is not counted because the search covers the pool's list only.
    for (auto* next : {"16", "32", "4096"}) EXPECT_TRUE(ShownRoadside(*s.pool, next).empty()) << next;
  }
}

TEST_F(EnemyMerge, BallAlreadyBeingMergedIsNotTakenTwice) {
  BallScene s;
  sph::GameObject& a = s.Roadside("4", {0, 0, 20});
  sph::GameObject& b = s.Roadside("4", {1, 0, 20});
  sph::GameObject& c = s.Roadside("4", {2, 0, 20});
  Collide(a, b);
  // The third ball touches both partners after they have paired up. Were either taken again, a
  // second 8 would appear or the third ball would vanish.
  Collide(c, b);
  Collide(c, a);
  s.Seconds(0.2);
  EXPECT_EQ(ShownRoadside(*s.pool, "8").size(), 1u);
  EXPECT_TRUE(c.activeSelf());
}

TEST_F(EnemyMerge, MissingBurstTemplateIsOneErrorAndTheMergeStillHappens) {
  // Undoes what SetUp registered, so the merge finds no template for its burst.
  PrefabRegistry::Clear();
  BallScene s;
  sph::LogCapture log;
  sph::GameObject& a = s.Roadside("2", {0, 0, 20});
  sph::GameObject& b = s.Roadside("2", {1, 0, 20});
  Collide(a, b);
  s.Seconds(0.1);
  EXPECT_EQ(log.Count("Prefabs/Earn_enemy"), 1u);
  EXPECT_EQ(ShownRoadside(*s.pool, "4").size(), 1u);
}

// The flag is true while the ball is visible and false otherwise, starting at false; code that
// reads it must go by that and not by its name.
TEST(EnemyVisibility, CameraFlagFollowsTheVisibilityHooks) {
  sph::Engine engine;
  auto* ball = sph::CreateObject("roadside");
  auto* enemy = ball->AddComponent<Enemy>();
  EXPECT_FALSE(enemy->isCamInvisible);
  enemy->OnBecameVisible();
  EXPECT_TRUE(enemy->isCamInvisible);
  enemy->OnBecameInvisible();
  EXPECT_FALSE(enemy->isCamInvisible);
}
