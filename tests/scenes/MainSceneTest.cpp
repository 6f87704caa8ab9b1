// The assembled runner scene: what the game's components find in it by tag,
// layer, name and field once "MainScene" is built with a fresh engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/EventManager.h"
#include "core/ObjectPooler.h"
#include "level/Maker.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runner/Enemy.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "runner/PlayerChild.h"
#include "runner/SoundManager.h"
#include "scenes/MainScene.h"
#include "screens/UIManager.h"

namespace {

using sph::GameObject;

// Each test builds the runner scene in an engine of its own and inspects the object tree it finds
// there, so a failure points at how the scene is put together. The fixture stores the settings,
// registers and loads the scene and runs three frames; the tests then start from a tag, a
// singleton or a type and go down with Walk. This list is their common yardstick: its order is the
// order of the player's balls, and as a set it names the roadside balls, the pooled pieces and the
// finish cubes.
const std::vector<std::string> VALUES = {"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "2048"};

// Visits t itself first, then its descendants depth first. The walk makes no check of the active
// state, and t must not be null.
void Walk(sph::Transform* t, const std::function<void(GameObject&)>& f) {
  f(*t->gameObject());
  for (sph::Transform* c : t->Children()) Walk(c, f);
}

// The clip a sound reference plays, or "" when it is empty or has none.
std::string ClipOf(const sph::Ref<sph::AudioSource>& s) { return s && s->clip ? s->clip->name : ""; }

// Both members exist before SetUp runs, so the log capture is already in place while the scene
// loads. The error check that closes the last test depends on this.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    // Stored level 2 keeps this scene the runner. At the first level it would hand over to another
    // scene, and the lookups below would search the wrong one. The value has to be stored before
    // the load.
    sph::Prefs::SetInt("LEVEL", 2);
    sph::Prefs::SetInt("PATHCREATORID", 0);
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
    engine.RunFrames(3, 1.0 / 60.0);  // every Awake and Start has run
  }

  sph::Engine engine;
  sph::LogCapture log;
};

// The child index ties a ball to its value: child k must carry VALUES[k], so child 3 has to be
// tagged "16".
TEST_F(MainSceneTest, ThePlayersElevenBallsAreTaggedLayeredAndWiredForContacts) {
  Player* player = Player::instance.Get();
  ASSERT_NE(player, nullptr);
  sph::Transform* holder = player->Holder();
  ASSERT_NE(holder, nullptr);
  // The holder may have more children, but the first eleven must be the balls in rising order. The
  // assertion also keeps GetChild below within range.
  ASSERT_GE(holder->ChildCount(), 11);
  for (int k = 0; k < 11; ++k) {
    GameObject* ball = holder->GetChild(k)->gameObject();
    SCOPED_TRACE("ball " + VALUES[static_cast<size_t>(k)]);
    EXPECT_EQ(ball->tag(), VALUES[static_cast<size_t>(k)]);
    EXPECT_EQ(ball->layer(), sph::Layers::PLAYER_BALL);
    EXPECT_NE(ball->GetComponent<sph::Rigidbody>(), nullptr);
    EXPECT_NE(ball->GetComponent<sph::SphereCollider>(), nullptr);
    auto* child = ball->GetComponent<PlayerChild>();
    ASSERT_NE(child, nullptr);
    // Each field plays its own sound, not merely some sound.
    EXPECT_EQ(ClipOf(child->upgradeAudio), "upgrade");
    EXPECT_EQ(ClipOf(child->hitAudio), "hit");
    EXPECT_EQ(ClipOf(child->obstacleAudio), "obstacle");
  }
  // Only ball 2 is shown at the start.
  EXPECT_EQ(player->ActiveBall(), holder->GetChild(0)->gameObject());
  EXPECT_TRUE(holder->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(holder->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(MainSceneTest, RoadsideBallsAndThePoolCarryTheirValueLayerAndSounds) {
  GameObject* course = GameObject::FindWithTag("PathCreator");
  ASSERT_NE(course, nullptr);
  ASSERT_GT(course->transform()->ChildCount(), 0);
  // The road has to be child 0, because the shop test reaches the road pieces by that index and
  // not by name.
  EXPECT_EQ(course->transform()->GetChild(0)->gameObject()->name(), "PathCube");

  // Shared by the balls on the course and those in the pool. A failed assertion in here leaves
  // just the lambda, so the faulty ball is reported by its path and the caller goes on to the next
  // one.
  auto checkRoadside = [](GameObject& b) {
    SCOPED_TRACE(b.Path());
    EXPECT_NE(std::find(VALUES.begin(), VALUES.end(), b.tag()), VALUES.end()) << b.tag();
    EXPECT_EQ(b.layer(), sph::Layers::ENEMY);
    auto* enemy = b.GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(ClipOf(enemy->hitAudio), "hit");
    EXPECT_EQ(ClipOf(enemy->upgradeAudio), "upgrade");
  };
  int roadside = 0;
  Walk(course->transform(), [&](GameObject& o) {
    // The component picks out the balls, so a wrong tag or layer fails in the check instead of
    // dropping the ball from the count.
    if (o.GetComponent<Enemy>()) {
      ++roadside;
      checkRoadside(o);
    }
  });
  // Without a lower bound, a course with no balls would pass, since nothing would have been
  // checked.
  EXPECT_GT(roadside, 10);

  ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
  ASSERT_NE(pool, nullptr);
  // Tag and layer are kept as a pair because the pool must hold each value in two forms. Copies of
  // one kind collapse into one entry, so eleven values on two layers need at least 22 different
  // pairs, however many objects are pooled.
  std::set<std::pair<std::string, int>> kinds;
  for (const auto& o : pool->pooledObjects)
    if (o) kinds.insert({o->tag(), o->layer()});
  for (const std::string& v : VALUES) {
    EXPECT_TRUE(kinds.count({v, sph::Layers::ENEMY})) << "no roadside copy of " << v;
    EXPECT_TRUE(kinds.count({v, sph::Layers::PLAYER_BALL_NO_SCRIPT})) << "no piece of " << v;
  }
  // Here the layer selects, not the component, so a pooled ball on this layer that lacks its Enemy
  // is caught.
  for (const auto& o : pool->pooledObjects)
    if (o && o->layer() == sph::Layers::ENEMY) checkRoadside(*o);
}

TEST_F(MainSceneTest, FinishWaterAndManagersAreWhereTheGameLooksForThem) {
  GameObject* line = GameObject::FindWithTag("FinishLine");
  ASSERT_NE(line, nullptr);
  auto* lineBox = line->GetComponent<sph::BoxCollider>();
  ASSERT_NE(lineBox, nullptr);
  EXPECT_TRUE(lineBox->isTrigger());
  ASSERT_GT(line->transform()->ChildCount(), 0) << "no glide target";
  EXPECT_GT(line->transform()->GetChild(0)->Position().z, line->transform()->Position().z);

  // Finish cubes 2 … 2048 and the stair, all inside the course's finish area.
  GameObject* area = line->transform()->Parent()->gameObject();
  // As a set, several cubes of one value count once. The comparison with VALUES fails on a missing
  // value as well as on a stray tag.
  std::set<std::string> cubes;
  int stair = 0;
  Walk(area->transform(), [&](GameObject& o) {
    if (o.layer() == sph::Layers::FINISH_CUBE) {
      cubes.insert(o.tag());
      auto* c = o.GetComponent<sph::BoxCollider>();
      EXPECT_TRUE(c && c->isTrigger()) << o.Path();
    }
    if (o.CompareTag("FinishStair")) ++stair;
  });
  EXPECT_EQ(cubes, std::set<std::string>(VALUES.begin(), VALUES.end()));
  EXPECT_GT(stair, 0);
  GameObject* course = GameObject::FindWithTag("PathCreator");
  ASSERT_NE(course, nullptr);
  bool inCourse = false;
  // Climbs from the area up to the root, so the finish area may sit at any depth below the course.
  for (sph::Transform* t = area->transform(); t; t = t->Parent()) inCourse |= t->gameObject() == course;
  EXPECT_TRUE(inCourse);

  GameObject* water = GameObject::FindWithTag("Water2");
  ASSERT_NE(water, nullptr);
  auto* waterBox = water->GetComponent<sph::BoxCollider>();
  ASSERT_NE(waterBox, nullptr);
  EXPECT_TRUE(waterBox->isTrigger());

  EXPECT_NE(sph::FindObjectOfType<GameManager>(), nullptr);
  EXPECT_NE(sph::FindObjectOfType<Maker>(), nullptr);
  EXPECT_NE(sph::FindObjectOfType<UIManager>(true), nullptr);
  EXPECT_NE(sph::FindObjectOfType<SoundManager>(), nullptr);
  EXPECT_NE(sph::FindObjectOfType<FirebaseManager>(), nullptr);
  EXPECT_NE(sph::FindObjectOfType<GameFirebase>(), nullptr);
  EXPECT_NE(sph::FindObjectOfType<EventManager>(), nullptr);
  EXPECT_FALSE(log.Contains(sph::LogLevel::Error, "")) << "the scene logged an error while starting";
}

}  // namespace
