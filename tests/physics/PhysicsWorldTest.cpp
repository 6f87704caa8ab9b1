// The world as a whole: the layer matrix, repeatable runs, bodies leaving and
// coming back, and scene loads.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <functional>

#include "physics/PhysicsKit.h"
#include "platform/Log.h"

using namespace sph;
using physkit::Hits;

namespace {

// Tests of the physics world seen from outside: a scene is built from the PhysicsKit helpers, the
// engine is stepped, and poses, object and pair counts and a Hits log are read back. An Engine has
// to exist before the scene, since calls such as Physics::SetGravity or Box name no engine. The
// parameterised tests take their cases from small structs whose name becomes the test's suffix,
// while the others build one or more engines locally. Steps are 0.02 s long, so the step counts
// double as times in the expected values.
struct LayerCase {
  const char* name;
  int ballLayer, floorLayer;
  // The pair handed to IgnoreLayerCollision, kept apart from the layers in use so that a case can
  // swap the order or ignore an unrelated pair.
  int ignoreA, ignoreB;
  bool blocked;
};
std::ostream& operator<<(std::ostream& os, const LayerCase& c) { return os << c.name; }

class LayerMatrixTest : public ::testing::TestWithParam<LayerCase> {
 protected:
  // GoogleTest makes a new fixture for each case, so a matrix changed by one case does not reach
  // the next.
  Engine engine;
};

TEST_P(LayerMatrixTest, IgnoredLayersNeitherCollideNorTrigger) {
  const LayerCase c = GetParam();
  Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
  // The floor's top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
  GameObject* floor = physkit::Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = physkit::Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
  floor->SetLayer(c.floorLayer);
  // Zone and floor share a layer, so one ignored pair has to silence both the trigger and the
  // solid contact.
  zone->SetLayer(c.floorLayer);
  GameObject* ball = physkit::Ball("Ball", {0, 2, 0});
  ball->SetLayer(c.ballLayer);
  auto* hits = ball->AddComponent<Hits>();
  physkit::Steps(engine, 60);
  if (c.blocked) {
    // 60 steps are 1.2 s. Free fall covers about 7 units in that time, which takes the ball from y
    // = 2 to about -5, well past the floor.
    EXPECT_LT(ball->transform()->Position().y, -2.0f);
    EXPECT_TRUE(hits->log.empty());
  } else {
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
    // The whole log is compared, so order and absence count too. The ball starts inside the zone
    // (y from -1 to 3) and reaches the floor only after falling 1.5 units, and no exit or repeated
    // enter may appear.
    EXPECT_EQ(hits->log, (std::vector<std::string>{"TriggerEnter:Zone", "CollisionEnter:Floor"}));
  }
}

// Layers 30 and 31 exercise the top bits of the 32-bit mask, and 6 with 6 a layer ignoring itself.
// The last two cases ignore a pair that shares just the ball's layer, so the ball must still land.
INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrixTest,
                         ::testing::Values(LayerCase{"Ignored", 8, 0, 8, 0, true},
                                           LayerCase{"IgnoredOtherWayRound", 8, 0, 0, 8, true},
                                           LayerCase{"SameLayerIgnored", 6, 6, 6, 6, true},
                                           LayerCase{"HighLayersKeepTheirBits", 31, 30, 30, 31, true},
                                           LayerCase{"OtherPairIgnored", 8, 0, 8, 9, false},
                                           LayerCase{"HighLayerNotIgnored", 31, 30, 31, 29, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayerMatrixSettingsTest, SymmetricAndChecked) {
  Engine engine;
  LogCapture log;
  Physics::IgnoreLayerCollision(Layers::ENEMY, Layers::PLAYER_BALL_NO_SCRIPT);
  // Set as (ENEMY, ball) and read as (ball, ENEMY): one call has to cover both orders.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::PLAYER_BALL_NO_SCRIPT, Layers::ENEMY));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::ENEMY, Layers::ENEMY));
  Physics::IgnoreLayerCollision(Layers::PLAYER_BALL_NO_SCRIPT, Layers::ENEMY, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::ENEMY, Layers::PLAYER_BALL_NO_SCRIPT));
  // Layers run from 0 to 31, so 32 is refused with an error. The valid half of the pair must stay
  // untouched as well, which the full mask of layer 3 shows below.
  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "between 0 and 31"));
  EXPECT_EQ(engine.GetSystem<PhysicsWorld>()->CollisionMask(3), 0xFFFFFFFFu);
}

TEST(LayerMatrixSettingsTest, ChangesTakeEffectOnBodiesAlreadyResting) {
  // The same rest is disturbed in two ways, each in an engine of its own: the ball moves to a
  // layer that is already ignored, or the matrix changes under a ball that keeps its layer.
  for (bool byLayerChange : {true, false}) {
    Engine engine;
    physkit::Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
    // Set before the ball rests, and without effect as long as ball and floor are both on layer 0.
    Physics::IgnoreLayerCollision(0, Layers::ENEMY);
    physkit::Steps(engine, 20);
    ASSERT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
    if (byLayerChange) {
      ball->SetLayer(Layers::ENEMY);
    } else {
      Physics::IgnoreLayerCollision(0, 0);
    }
    physkit::Steps(engine, 30);
    // 30 steps are 0.6 s, a fall of about 1.8 units from 0.5, so a ball let through is clearly
    // below -0.5.
    EXPECT_LT(ball->transform()->Position().y, -0.5f) << (byLayerChange ? "layer change" : "matrix change");
  }
}

// A little course: balls dropped on a road of boxes, one in a steered holder,
// one thrown up by a stair step on contact, a kinematic pusher.
class StairThrow : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override {
    // Matches the tag, not the name, so the box called "Stair" counts because BuildCourse tags it.
    // The impulse is divided by the mass: 40 gives a 1 kg ball 40 units/s but a 3 kg ball about
    // 13.
    if (c.gameObject->CompareTag("FinishStair"))
      if (auto* rb = GetComponent<Rigidbody>()) rb->AddForce({0, 40, 0}, ForceMode::IMPULSE);
  }
};

// Counts its own frames, so a reloaded scene steers exactly as the first one.
class Steer : public Component {
 public:
  int frames = 0;
  void Update() override {
    // Incremented before use, so the first frame gives t = 0.02. The path then runs 6 units/s
    // along z and sways 3 units to either side.
    float t = 0.02f * static_cast<float>(++frames);
    transform()->SetLocalPosition({3 * std::sin(t * 2), 0, 6 * t});
  }
};

// Positions, speeds and masses come from loop indices and fixed formulas, with no random source.
// Two builds therefore start alike, which the bitwise comparison of their results depends on.
void BuildCourse(Engine&) {
  Physics::SetGravity({0, -30, 0});
  // Six boxes, each 10 long, centred at z = 0 to 50, make a road from z = -5 to 55 with seams for
  // the balls to cross.
  for (int i = 0; i < 6; ++i) physkit::Box("Road", {0, -0.5f, i * 10.0f}, {14.75f, 1, 10});
  physkit::Box("Stair", {0, 0.25f, 30}, {14, 0.5f, 2})->SetTag("FinishStair");
  physkit::Box("Gate", {0, 1, 20}, {14, 2, 1}, true);
  GameObject* pusher = physkit::Box("Pusher", {-6, 1, 5}, {1, 2, 6});
  pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
  pusher->AddComponent<Steer>();
  GameObject* holder = CreateObject("Holder");
  holder->AddComponent<Steer>();
  GameObject* rider = physkit::Ball("Rider", {0, 0.5f, 0}, 0.5f, holder->transform());
  rider->AddComponent<StairThrow>();
  for (int i = 0; i < 40; ++i) {
    // Rows of eight, since i / 8 is an integer division: ball 9 starts at x = 1 - 3.5 + 0.45 =
    // -2.05, y = 6.4, z = 2. The small shift per index keeps the balls from stacking exactly on
    // one another.
    GameObject* b = physkit::Ball("B" + std::to_string(i), {(i % 8) - 3.5f + 0.05f * i, 1 + 0.6f * i, 2.0f * (i / 8)},
                                  0.3f + 0.02f * (i % 5));
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetVelocity({2 * std::sin(i * 1.0f), 0, 5 + std::cos(i * 1.0f)});
    rb->SetMass(1 + (i % 3));
    rb->SetDrag(0.1f * (i % 4));
    b->AddComponent<StairThrow>();
  }
}

std::vector<float> RunCourse(Engine& engine) {
  // 1000 frames of 0.02 s, or 20 s of simulation, give a small difference time to grow.
  for (int i = 0; i < 1000; ++i) engine.Frame(0.02);
  std::vector<float> out;
  for (GameObject* g : engine.AllObjects()) {
    // Colliders without a Rigidbody are left out. The rest are stored in AllObjects order, so two
    // runs can only match if that order is repeatable too.
    if (!g->GetComponent<Rigidbody>()) continue;
    glm::vec3 p = g->transform()->Position();
    glm::quat q = g->transform()->Rotation();
    // Seven floats per body, position first and then the quaternion with w leading; the reader
    // below relies on this stride.
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}

bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
  // Compares bytes, not values, so 0 and -0 differ and equal NaN patterns match. The size test
  // comes first and keeps memcmp within both buffers.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DeterminismTest, SameStartGivesBitIdenticalPoses) {
  std::vector<float> first, second, reloaded;
  {
    Engine engine;
    engine.RegisterScene("Course", BuildCourse);
    engine.LoadSceneNow("Course");
    first = RunCourse(engine);
    // Loading the scene again in the same engine starts from a fresh world.
    engine.LoadSceneNow("Course");
    reloaded = RunCourse(engine);
  }
  {
    Engine engine;
    engine.RegisterScene("Course", BuildCourse);
    engine.LoadSceneNow("Course");
    second = RunCourse(engine);
  }
  // 40 loose balls, the rider and the pusher, at seven floats each. Checking the size first rules
  // out a match between two empty lists.
  ASSERT_EQ(first.size(), 42u * 7);
  // Something happened: the balls moved along the course.
  float maxZ = 0;
  // Index 2 is the z of the first body, and each step of 7 reaches the z of the next.
  for (size_t i = 2; i < first.size(); i += 7) maxZ = std::max(maxZ, first[i]);
  EXPECT_GT(maxZ, 20.0f);
  EXPECT_TRUE(BitIdentical(first, second));
  EXPECT_TRUE(BitIdentical(first, reloaded));
}

// Ways for a body to leave the world, each paired with its way back.
struct LeaveCase {
  const char* name;
  // Both receive the ball and its parent, so a case can act on either; back must undo what leave
  // did.
  std::function<void(GameObject& ball, GameObject& parent)> leave, back;
};
std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }

class LeaveAndReturnTest : public ::testing::TestWithParam<LeaveCase> {
 protected:
  Engine engine;
};

TEST_P(LeaveAndReturnTest, LeavesCleanlyAndComesBack) {
  const LeaveCase& c = GetParam();
  Physics::SetGravity({0, 0, 0});
  // The zone reaches from x = -10 to 10 and the ball travels only about 0.2, so an exit can come
  // only from leaving the world, not from rolling out.
  GameObject* zone = physkit::Box("Zone", {0, 0, 0}, {20, 4, 4}, true);
  auto* zoneHits = zone->AddComponent<Hits>();
  GameObject* parent = CreateObject("Parent");
  GameObject* ball = physkit::Ball("Ball", {0, 0, 0}, 0.5f, parent->transform());
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({1, 0, 0});
  // With drag or gravity the ball would not keep exactly 1 unit/s, and the distances below count
  // on that.
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  physkit::Steps(engine, 5);
  auto* world = engine.GetSystem<PhysicsWorld>();
  // The zone and the ball; the parent has no collider and does not count.
  ASSERT_EQ(world->ObjectCount(), 2);
  ASSERT_EQ(world->TouchingPairCount(), 1u);

  c.leave(*ball, *parent);
  physkit::Steps(engine, 5);
  EXPECT_EQ(world->ObjectCount(), 1);
  EXPECT_EQ(world->TouchingPairCount(), 0u);
  // Leaving has to report exactly one exit to the zone, although the ball itself is no longer in
  // the world.
  EXPECT_EQ(zoneHits->log, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  const float x = ball->transform()->Position().x;
  EXPECT_NEAR(x, 0.1f, 1e-4f);  // it stopped moving while away

  c.back(*ball, *parent);
  physkit::Steps(engine, 5);
  EXPECT_EQ(world->ObjectCount(), 2);
  // Coming back inside the zone counts as a new entry, even though the ball did not move in
  // between.
  EXPECT_EQ(zoneHits->Count("TriggerEnter:Ball"), 2);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // and moves on as it was
  // Five more steps at 1 unit/s add 0.1, with no catching up for the time spent away.
  EXPECT_NEAR(ball->transform()->Position().x, x + 0.1f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveAndReturnTest,
    ::testing::Values(
        LeaveCase{"Deactivated", [](GameObject& b, GameObject&) { b.SetActive(false); },
                  [](GameObject& b, GameObject&) { b.SetActive(true); }},
        LeaveCase{"ParentDeactivated", [](GameObject&, GameObject& p) { p.SetActive(false); },
                  [](GameObject&, GameObject& p) { p.SetActive(true); }},
        LeaveCase{"ColliderAndBodyDisabled",
                  [](GameObject& b, GameObject&) {
                    b.GetComponent<SphereCollider>()->SetEnabled(false);
                    b.GetComponent<Rigidbody>()->SetEnabled(false);
                  },
                  [](GameObject& b, GameObject&) {
                    // Body and collider are switched on in the reverse order of switching off.
                    b.GetComponent<Rigidbody>()->SetEnabled(true);
                    b.GetComponent<SphereCollider>()->SetEnabled(true);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DestroyTest, DestroyedBodiesLeaveNoTraceAndNoEvents) {
  for (bool immediate : {false, true}) {
    Engine engine;
    Physics::SetGravity({0, 0, 0});
    GameObject* zone = physkit::Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneHits = zone->AddComponent<Hits>();
    GameObject* ball = physkit::Ball("Ball", {0, 0, 0});
    // The centres are 1.5 apart and the radii add up to 1, so the balls do not touch. The two
    // pairs expected below are each ball with the zone.
    GameObject* other = physkit::Ball("Other", {1.5f, 0, 0});
    physkit::Steps(engine, 3);
    auto* world = engine.GetSystem<PhysicsWorld>();
    ASSERT_EQ(world->ObjectCount(), 3);
    ASSERT_EQ(world->TouchingPairCount(), 2u);
    // Both ways of destroying must leave the same counts and events; the ball pointer is not used
    // again after either.
    if (immediate) {
      DestroyImmediate(ball);
    } else {
      Destroy(ball);
    }
    physkit::Steps(engine, 3);
    EXPECT_EQ(world->ObjectCount(), 2);
    EXPECT_EQ(world->TouchingPairCount(), 1u);
    EXPECT_EQ(zoneHits->Count("TriggerExit:Ball"), 0);  // it names an object that is gone
    EXPECT_EQ(zoneHits->Count("TriggerEnter:Other"), 1);
    // The zone owns zoneHits, so the log must not be read from here on.
    Destroy(zone);
    physkit::Steps(engine, 3);
    EXPECT_EQ(world->ObjectCount(), 1);
    EXPECT_EQ(world->TouchingPairCount(), 0u);
    // Exact equality holds because nothing pushes this ball: no gravity, no velocity and no solid
    // contact.
    EXPECT_EQ(other->transform()->Position(), glm::vec3(1.5f, 0, 0));
  }
}

TEST(SceneLoadTest, SurvivingBodiesKeepWorkingInTheNewScene) {
  Engine engine;
  engine.RegisterScene("First", [](Engine&) {
    physkit::Box("HighFloor", {0, 9.5f, 0}, {10, 1, 10});
    physkit::Box("Scenery", {20, 0, 0}, {1, 1, 1});
  });
  engine.RegisterScene("Second", [](Engine&) { physkit::Box("LowFloor", {0, -0.5f, 0}, {10, 1, 10}); });
  engine.LoadSceneNow("First");
  GameObject* ball = physkit::Ball("Keeper", {0, 12, 0});
  // Has to come before the load, which otherwise takes the ball away with the scene.
  DontDestroyOnLoad(ball);
  auto* hits = ball->AddComponent<Hits>();
  physkit::Steps(engine, 60);
  ASSERT_NEAR(ball->transform()->Position().y, 10.5f, 0.02f);
  auto* world = engine.GetSystem<PhysicsWorld>();
  EXPECT_EQ(world->ObjectCount(), 3);

  LoadScene("Second");
  engine.Frame(0.02);  // the load happens at the end of this frame
  EXPECT_EQ(world->ObjectCount(), 0);  // rebuilt at the next step
  // From 10.5 down to 0.5 takes about 1.43 s, or 72 steps, so 100 leave time to settle.
  physkit::Steps(engine, 100);
  EXPECT_EQ(world->ObjectCount(), 2);
  EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
  // No exit from HighFloor is logged, as that floor went with its scene.
  EXPECT_EQ(hits->log, (std::vector<std::string>{"CollisionEnter:HighFloor", "CollisionEnter:LowFloor"}));
}

}  // namespace
