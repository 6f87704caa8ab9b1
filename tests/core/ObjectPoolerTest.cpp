/*
 * Checks a pool that makes its copies up front and hands out inactive ones by tag and layer. The
 * fixture creates a pooler, gives it items and runs one frame to fill it. Callers take a copy by
 * activating it and return it by deactivating it, so the active flag is the only mark of use.
 * Further tests cover growth, the two-second release timer, destroyed copies and the shared
 * instance across scene loads.
 */
#include <gtest/gtest.h>

#include "core/ObjectPooler.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Two distinct layers, so that copies with the same tag can still be of different kinds.
constexpr int ENEMY = 6;
constexpr int NO_SCRIPT = 7;
constexpr double DT = 0.25;

sph::Prefab Ball(const char* tag, int layer) {
  return sph::Prefab(std::string("Ball") + tag, tag, layer, [](sph::GameObject&) {});
}

ObjectPoolItem Item(sph::Prefab prefab, int32_t amount, bool expand) {
  ObjectPoolItem item;
  item.objectToPool = std::move(prefab);
  item.amountToPool = amount;
  item.shouldExpand = expand;
  return item;
}

struct PoolFixture : ::testing::Test {
  PoolFixture() { sph::Log::SetEcho(false); }

  sph::Engine engine;
  ObjectPooler* pooler = nullptr;

  // A started pooler with these items.
  void MakePooler(std::vector<ObjectPoolItem> items) {
    pooler = sph::CreateObject("ObjectPooler")->AddComponent<ObjectPooler>();
    // The items have to be set before the frame below, in which the pool is filled from them.
    pooler->itemsToPool = std::move(items);
    engine.Frame(DT);
  }
  size_t Count() const { return pooler->pooledObjects.size(); }
};

TEST_F(PoolFixture, StartMakesInactiveChildrenInItemOrder) {
  auto* holder = sph::CreateObject("holder");
  holder->transform()->SetPosition({5, 0, 0});
  // The prefab is placed under a holder at x = 5. The copies end up as children of the pooler and
  // the holder keeps none, yet their world position still comes from it.
  auto first = Item(Ball("8", NO_SCRIPT), 2, false);
  first.parent = holder;
  MakePooler({first, Item(Ball("16", NO_SCRIPT), 0, true), Item(Ball("4", ENEMY), 1, false)});

  ASSERT_EQ(Count(), 3u);
  // The item for "16" asks for 0 copies and leaves no gap, so the tags are 8, 8, 4.
  const char* tags[] = {"8", "8", "4"};
  for (size_t i = 0; i < Count(); ++i) {
    sph::GameObject* o = pooler->pooledObjects[i].Get();
    EXPECT_EQ(o->tag(), tags[i]);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform()->Parent(), pooler->transform());
    EXPECT_EQ(pooler->transform()->GetChild(static_cast<int>(i)), o->transform());
  }
  EXPECT_EQ(holder->transform()->ChildCount(), 0);
  EXPECT_FLOAT_EQ(pooler->pooledObjects[0]->transform()->Position().x, 5.0f) << "world position kept";
}

TEST_F(PoolFixture, MatchesTagAndLayerExactly) {
  MakePooler({Item(Ball("8", NO_SCRIPT), 1, false), Item(Ball("8", ENEMY), 1, false)});
  sph::GameObject* enemy = pooler->GetPooledObjectForever("8", ENEMY);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->layer(), ENEMY);
  // Activating is what takes the copy; with the only one in use and growth not allowed, the next
  // request gives null.
  enemy->SetActive(true);
  EXPECT_EQ(pooler->GetPooledObjectForever("8", ENEMY), nullptr);
  EXPECT_EQ(pooler->GetPooledObjectForever("8", 0), nullptr);
  EXPECT_EQ(pooler->GetPooledObjectForever("08", NO_SCRIPT), nullptr);
  EXPECT_EQ(pooler->GetPooledObjectForever("8", NO_SCRIPT)->layer(), NO_SCRIPT);

  // A copy whose layer the caller changed no longer serves its old kind.
  sph::GameObject* moved = pooler->GetPooledObjectForever("8", NO_SCRIPT);
  // Matching reads the copy's current layer, not that of its prefab. The pool still holds two
  // objects, but both are now on the ENEMY layer.
  moved->SetLayer(ENEMY);
  enemy->SetActive(false);
  EXPECT_EQ(pooler->GetPooledObjectForever("8", NO_SCRIPT), nullptr);
  EXPECT_EQ(Count(), 2u);
}

TEST_F(PoolFixture, GrowsByOneOnlyWhenTheItemAllows) {
  MakePooler({Item(Ball("8", NO_SCRIPT), 1, false), Item(Ball("16", NO_SCRIPT), 1, true),
              Item(Ball("32", NO_SCRIPT), 0, true)});
  pooler->GetPooledObjectForever("8", NO_SCRIPT)->SetActive(true);
  // The item for "8" may not grow, so the request gives null and the pool stays at its two
  // starting copies.
  EXPECT_EQ(pooler->GetPooledObjectForever("8", NO_SCRIPT), nullptr);
  EXPECT_EQ(Count(), 2u);

  pooler->GetPooledObjectForever("16", NO_SCRIPT)->SetActive(true);
  // The only "16" is in use, so one copy is added at the end of the list and returned inactive,
  // like the ones made at the start.
  sph::GameObject* grown = pooler->GetPooledObjectForever("16", NO_SCRIPT);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(Count(), 3u);
  EXPECT_EQ(pooler->pooledObjects.back().Get(), grown);
  EXPECT_FALSE(grown->activeSelf());
  EXPECT_EQ(grown->transform()->Parent(), pooler->transform());
  // Not taken yet (still inactive): asked again, the same copy comes back.
  EXPECT_EQ(pooler->GetPooledObjectForever("16", NO_SCRIPT), grown);
  EXPECT_EQ(Count(), 3u);

  // A kind with no copies at start exists through growth.
  EXPECT_EQ(pooler->GetPooledObjectForever("32", NO_SCRIPT)->tag(), "32");
  EXPECT_EQ(Count(), 4u);
}

TEST_F(PoolFixture, ReleaseTimerDeactivatesAfterTwoGameSeconds) {
  MakePooler({Item(Ball("8", NO_SCRIPT), 2, false)});
  // This call starts the release timer; the Forever variant below does not, so its copy stays
  // active until the caller turns it off.
  sph::GameObject* timed = pooler->GetPooledObject("8", NO_SCRIPT);
  timed->SetActive(true);
  sph::GameObject* kept = pooler->GetPooledObjectForever("8", NO_SCRIPT);
  ASSERT_NE(kept, timed);
  kept->SetActive(true);

  // Seven frames of 0.25 s, just short of two seconds; the next frame reaches 2.0 and releases the
  // copy.
  engine.RunFor(1.75, DT);
  EXPECT_TRUE(timed->activeSelf());
  engine.Frame(DT);
  EXPECT_FALSE(timed->activeSelf());
  engine.RunFor(5.0, DT);
  EXPECT_TRUE(kept->activeSelf());
}

TEST_F(PoolFixture, EarlierTimerCutsAReusedCopyShort) {
  MakePooler({Item(Ball("8", NO_SCRIPT), 1, false)});
  sph::GameObject* ball = pooler->GetPooledObject("8", NO_SCRIPT);
  ball->SetActive(true);
  engine.RunFor(1.0, DT);
  ball->SetActive(false);  // the caller is done early
  // The second hand-out comes at 1.0 s, but the timer from the first is still running. It fires at
  // 2.0 s and turns the copy off after only one second of its second use.
  ASSERT_EQ(pooler->GetPooledObject("8", NO_SCRIPT), ball);
  ball->SetActive(true);
  engine.RunFor(1.0, DT);  // two seconds after the first hand-out
  EXPECT_FALSE(ball->activeSelf());
}

TEST_F(PoolFixture, DestroyedCopiesAreSkipped) {
  MakePooler({Item(Ball("8", NO_SCRIPT), 2, false)});
  sph::GameObject* second = pooler->pooledObjects[1].Get();
  engine.DestroyImmediate(pooler->pooledObjects[0].Get());
  EXPECT_EQ(pooler->GetPooledObjectForever("8", NO_SCRIPT), second);
  // The destroyed copy keeps its slot in the list as an empty reference, so the size is still 2
  // and code that walks the list must check each entry.
  EXPECT_EQ(Count(), 2u);
}

TEST(ObjectPoolerTest, SharedInstanceFollowsTheScene) {
  sph::Log::SetEcho(false);
  sph::Engine engine;
  engine.RegisterScene("WithPool", [](sph::Engine& e) { e.CreateObject("ObjectPooler")->AddComponent<ObjectPooler>(); });
  engine.RegisterScene("Empty", [](sph::Engine&) {});
  engine.LoadSceneNow("WithPool");
  ASSERT_TRUE(ObjectPooler::SharedInstance);
  engine.LoadSceneNow("Empty");
  // The shared reference goes empty with the scene that owned the pooler, so callers must test it
  // before use; loading that scene again sets it to the new pooler.
  EXPECT_FALSE(ObjectPooler::SharedInstance);
  engine.LoadSceneNow("WithPool");
  ASSERT_TRUE(ObjectPooler::SharedInstance);
  EXPECT_EQ(ObjectPooler::SharedInstance->gameObject()->scene(), &engine.ActiveScene());
}

}  // namespace
