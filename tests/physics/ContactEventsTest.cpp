// Trigger and collision events: once per overlap, on both sides, with the
// other object's identity and the contact, and only where the engine rules allow.
#include <gtest/gtest.h>

#include <ostream>

#include "physics/PhysicsKit.h"

using namespace sph;
using physkit::Hits;

namespace {

class ContactEventsTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(ContactEventsTest, TriggerFiresOnceWhileABallRollsThrough) {
  Physics::SetGravity({0, -30, 0});
  physkit::Box("Road", {0, -0.5f, 0}, {4, 1, 40});
  GameObject* gate = physkit::Box("Gate", {0, 1, 5}, {4, 2, 2}, true);
  gate->SetTag("FinishLine");
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
  ball->SetTag("8");
  ball->SetLayer(Layers::PLAYER_BALL);
  auto* ballHits = ball->AddComponent<Hits>();
  auto* gateHits = gate->AddComponent<Hits>();
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});

  // About 0.5 s inside the gate (25 steps), then well past it.
  physkit::Steps(engine, 150);
  ASSERT_GT(ball->transform()->Position().z, 8.0f);
  EXPECT_EQ(ballHits->Count("TriggerEnter:Gate"), 1);
  EXPECT_EQ(ballHits->Count("TriggerExit:Gate"), 1);
  EXPECT_EQ(gateHits->log, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(gateHits->otherTags.front(), "8");
  EXPECT_EQ(gateHits->otherLayers.front(), Layers::PLAYER_BALL);
  const int atGate = ballHits->Find("TriggerEnter:Gate");
  ASSERT_GE(atGate, 0);
  EXPECT_EQ(ballHits->otherTags[atGate], "FinishLine");
  // Rolling along the road is one long contact, not one per step.
  EXPECT_EQ(ballHits->Count("CollisionEnter:Road"), 1);
  EXPECT_EQ(ballHits->Count("CollisionExit:Road"), 0);
}

TEST_F(ContactEventsTest, TwoDynamicBallsBothGetTheCollision) {
  Physics::SetGravity({0, 0, 0});
  GameObject* left = physkit::Ball("Left", {-3, 0, 0});
  GameObject* right = physkit::Ball("Right", {3, 0, 0});
  auto* lh = left->AddComponent<Hits>();
  auto* rh = right->AddComponent<Hits>();
  left->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  right->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  physkit::Steps(engine, 60);

  ASSERT_EQ(lh->Count("CollisionEnter:Right"), 1);
  ASSERT_EQ(rh->Count("CollisionEnter:Left"), 1);
  const Collision& l = lh->collisions.front();
  const Collision& r = rh->collisions.front();
  EXPECT_EQ(l.gameObject, right);
  EXPECT_EQ(l.collider, right->GetComponent<SphereCollider>());
  EXPECT_EQ(r.collider, left->GetComponent<SphereCollider>());
  ASSERT_FALSE(l.contacts.empty());
  ASSERT_FALSE(r.contacts.empty());
  // They meet at x = 0; each normal points from the other ball toward the receiver.
  EXPECT_NEAR(l.contacts.front().point.x, 0.0f, 0.1f);
  EXPECT_LT(l.contacts.front().normal.x, -0.99f);
  EXPECT_GT(r.contacts.front().normal.x, 0.99f);
  EXPECT_LE(l.contacts.front().separation, 0.0f);
  // Other minus this: the left ball sees the right one coming at it (negative x),
  // measured after the contact has been resolved, so only the sign is firm.
  EXPECT_LE(l.relativeVelocity.x, 0.0f);
  EXPECT_FLOAT_EQ(l.relativeVelocity.x, -r.relativeVelocity.x);

  // Pushed apart, both get the exit, once.
  left->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  right->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  physkit::Steps(engine, 10);
  EXPECT_EQ(lh->log, (std::vector<std::string>{"CollisionEnter:Right", "CollisionExit:Right"}));
  EXPECT_EQ(rh->log, (std::vector<std::string>{"CollisionEnter:Left", "CollisionExit:Left"}));
}

// Which overlapping pairs report, by what each side carries.
enum class Kind { STATIC, KINEMATIC, DYNAMIC };

struct RuleCase {
  const char* name;
  Kind mover;
  bool moverTrigger;
  Kind still;
  bool stillTrigger;
  const char* expected;  // the event the still object gets, or "" for none
};
std::ostream& operator<<(std::ostream& os, const RuleCase& c) { return os << c.name; }

class EngineRulesTest : public ::testing::TestWithParam<RuleCase> {
 protected:
  Engine engine;
};

GameObject* Make(const char* name, Kind kind, bool trigger, const glm::vec3& at) {
  GameObject* g = physkit::Box(name, at, {1, 1, 1}, trigger);
  if (kind != Kind::STATIC) g->AddComponent<Rigidbody>()->SetIsKinematic(kind == Kind::KINEMATIC);
  return g;
}

TEST_P(EngineRulesTest, OnlyAllowedPairsReport) {
  const RuleCase& c = GetParam();
  Physics::SetGravity({0, 0, 0});
  GameObject* still = Make("Still", c.still, c.stillTrigger, {0, 0, 0});
  GameObject* mover = Make("Mover", c.mover, c.moverTrigger, {0, 0, -3});
  auto* hits = still->AddComponent<Hits>();
  physkit::Steps(engine, 2);
  // Moved by code into the overlap, a little each frame.
  for (int i = 0; i < 10; ++i) {
    mover->transform()->Translate({0, 0, 0.3f}, Space::World);
    physkit::Steps(engine, 1);
  }
  physkit::Steps(engine, 3);
  std::string want = c.expected;
  if (want.empty()) {
    EXPECT_TRUE(hits->log.empty()) << hits->log.front();
  } else {
    ASSERT_FALSE(hits->log.empty());
    EXPECT_EQ(hits->log.front(), want + ":Mover");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, EngineRulesTest,
    ::testing::Values(RuleCase{"StaticIntoStaticTrigger", Kind::STATIC, false, Kind::STATIC, true, ""},
                      RuleCase{"KinematicIntoStaticTrigger", Kind::KINEMATIC, false, Kind::STATIC, true, "TriggerEnter"},
                      RuleCase{"KinematicTriggerOverStatic", Kind::KINEMATIC, true, Kind::STATIC, false, "TriggerEnter"},
                      RuleCase{"KinematicIntoStatic", Kind::KINEMATIC, false, Kind::STATIC, false, ""},
                      RuleCase{"KinematicIntoKinematic", Kind::KINEMATIC, false, Kind::KINEMATIC, false, ""},
                      RuleCase{"DynamicIntoStatic", Kind::DYNAMIC, false, Kind::STATIC, false, "CollisionEnter"},
                      RuleCase{"KinematicIntoDynamic", Kind::KINEMATIC, false, Kind::DYNAMIC, false, "CollisionEnter"},
                      RuleCase{"DynamicIntoStaticTrigger", Kind::DYNAMIC, false, Kind::STATIC, true, "TriggerEnter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEventsTest, EventsNamingADestroyedObjectAreDropped) {
  Physics::SetGravity({0, 0, 0});
  // Two triggers the ball enters in the same step; the first to hear of it
  // destroys the ball.
  GameObject* a = physkit::Box("A", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* b = physkit::Box("B", {0, 0, 0}, {2, 2, 2}, true);
  struct Eater : Component {
    int eaten = 0;
    void OnTriggerEnter(GameObject& other) override {
      ++eaten;
      Destroy(&other);
    }
  };
  auto* ea = a->AddComponent<Eater>();
  auto* eb = b->AddComponent<Eater>();
  GameObject* ball = physkit::Ball("Ball", {0, 0, -3});
  auto* ballHits = ball->AddComponent<Hits>();
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  physkit::Steps(engine, 30);
  // The trigger heard first ate the ball: the ball's own side of that event
  // and the other trigger's event were dropped.
  EXPECT_EQ(ea->eaten + eb->eaten, 1);
  EXPECT_TRUE(ballHits->log.empty());
  auto* world = engine.GetSystem<PhysicsWorld>();
  EXPECT_EQ(world->ObjectCount(), 2);
  EXPECT_EQ(world->TouchingPairCount(), 0u);
}

TEST_F(ContactEventsTest, CollisionNamesTheColliderThatWasHit) {
  GameObject* stairs = CreateObject("Stairs");
  auto* low = stairs->AddComponent<BoxCollider>();
  low->SetCenter({-2, 0, 0});
  auto* high = stairs->AddComponent<BoxCollider>();
  high->SetCenter({2, 1, 0});
  GameObject* left = physkit::Ball("Left", {-2, 2, 0});
  GameObject* right = physkit::Ball("Right", {2, 3, 0});
  auto* lh = left->AddComponent<Hits>();
  auto* rh = right->AddComponent<Hits>();
  physkit::Steps(engine, 60);
  ASSERT_EQ(lh->collisions.size(), 1u);
  ASSERT_EQ(rh->collisions.size(), 1u);
  EXPECT_EQ(lh->collisions[0].collider, low);
  EXPECT_EQ(rh->collisions[0].collider, high);
  EXPECT_EQ(rh->collisions[0].gameObject, stairs);
  EXPECT_NEAR(right->transform()->Position().y, 2.0f, 0.02f);
}

TEST_F(ContactEventsTest, SolidBallWithATriggerAroundIt) {
  // The ball rests on the floor with its solid sphere; a wider trigger sphere
  // on the same object senses a crate beside it without pushing it.
  physkit::Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = physkit::Box("Crate", {1.6f, 0.5f, 0}, {1, 1, 1});
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
  auto* sense = ball->AddComponent<SphereCollider>();
  sense->SetRadius(1.5f);
  sense->SetIsTrigger(true);
  auto* hits = ball->AddComponent<Hits>();
  physkit::Steps(engine, 30);
  EXPECT_EQ(hits->Count("TriggerEnter:Crate"), 1);
  EXPECT_EQ(hits->Count("CollisionEnter:Crate"), 0);
  EXPECT_EQ(hits->Count("CollisionEnter:Floor"), 1);
  EXPECT_EQ(hits->Count("TriggerEnter:Floor"), 1);
  EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->transform()->Position().x, 0.0f, 1e-3f);
  EXPECT_EQ(engine.GetSystem<PhysicsWorld>()->ObjectCount(), 4);  // floor, crate, ball and its trigger
  crate->transform()->SetPosition({5, 0.5f, 0});
  physkit::Steps(engine, 2);
  EXPECT_EQ(hits->Count("TriggerExit:Crate"), 1);
}

}  // namespace
