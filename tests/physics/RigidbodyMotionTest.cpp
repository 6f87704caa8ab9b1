// How bodies move: impulses, drag, gravity, teleports by code, kinematic
// bodies, sleep, freeze flags and scaled shapes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <cmath>

#include "physics/PhysicsKit.h"
#include "platform/Log.h"

using namespace sph;

namespace {

// These tests drive Rigidbody through its setters, forces and transforms, run 0.02 s steps and
// compare poses and velocities with values worked out by hand. Simple cases share a fixture that
// holds one Engine; table-driven ones build an engine per row so that gravity and sleep settings
// start fresh. The second half is about sleep: RestingBall sets up a ball on a floor inside a
// trigger zone, lets it doze off, and each test then disturbs it in a different way. Settings
// meant to hold from the start are made before the first step.
class RigidbodyMotionTest : public ::testing::Test {
 protected:
  Engine engine;
};

struct LiftCase {
  // Mass and impulse set the launch speed, impulse / mass; gravity is given as a positive number
  // and negated in the test.
  float mass, impulse, gravity;
};

class ImpulseLiftTest : public ::testing::TestWithParam<LiftCase> {
 protected:
  Engine engine;
};

TEST_P(ImpulseLiftTest, UpwardImpulseLiftsARestingBallToTheExpectedHeight) {
  const LiftCase c = GetParam();
  Physics::SetGravity({0, -c.gravity, 0});
  physkit::Box("Step", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetMass(c.mass);
  physkit::Steps(engine, 20);  // settle
  const float rest = ball->transform()->Position().y;
  ASSERT_NEAR(rest, 0.5f, 0.02f);

  rb->AddForce({0, c.impulse, 0}, ForceMode::IMPULSE);
  const float v = c.impulse / c.mass;
  // Read before any step has run, so an impulse has to show in the velocity at once.
  EXPECT_NEAR(rb->velocity().y, v, 1e-4f);
  float top = rest;
  // 200 steps are 4 s. The longest flight, 2v / g with v = 10 and g = 30, takes about 0.67 s, so
  // the ball is back at rest long before the end.
  for (int i = 0; i < 200; ++i) {
    physkit::Steps(engine, 1);
    top = std::max(top, ball->transform()->Position().y);
  }
  // Height from energy, v² / 2g. An impulse of 10 on 1 kg at gravity 30 gives 100 / 60, about 1.67
  // units.
  const float expected = v * v / (2 * c.gravity);
  // Stepping in 0.02 s slices is off by about half a step of travel.
  EXPECT_NEAR(top - rest, expected, v * 0.02f);
  EXPECT_NEAR(ball->transform()->Position().y, rest, 0.02f);  // and it came back down
}

// The first two cases both launch at 10 units/s, from masses 1 and 10, and must reach the same
// height.
INSTANTIATE_TEST_SUITE_P(Impulses, ImpulseLiftTest,
                         ::testing::Values(LiftCase{1, 10, 30}, LiftCase{10, 100, 30}, LiftCase{2, 6, 9.81f},
                                           LiftCase{0.5f, 2, 30}));

// One push on a ball of 2 kg, radius 0.5 (moment of inertia 0.2), read after one step.
struct PushCase {
  ForceMode mode;
  bool torque;  // (0, 1, 0) N·m, else (4, 0, 0) N
  // Speed along x after a force, or spin about y after a torque.
  float expected;
};

TEST(ForceModeTest, EachModeChangesVelocityByItsRule) {
  // FORCE and ACCELERATION act over one step and so carry the factor 0.02; the other two change
  // the velocity at once. FORCE and IMPULSE divide by mass or inertia: 4 N on 2 kg for 0.02 s
  // gives 0.04, while ACCELERATION gives 0.08.
  const PushCase cases[] = {
      {ForceMode::FORCE, false, 4 / 2.0f * 0.02f},   {ForceMode::ACCELERATION, false, 4 * 0.02f},
      {ForceMode::IMPULSE, false, 4 / 2.0f},         {ForceMode::VELOCITY_CHANGE, false, 4},
      {ForceMode::FORCE, true, 1 / 0.2f * 0.02f},    {ForceMode::ACCELERATION, true, 0.02f},
      {ForceMode::IMPULSE, true, 1 / 0.2f},          {ForceMode::VELOCITY_CHANGE, true, 1},
  };
  for (const PushCase& c : cases) {
    // Pushed in the frame it was made (its Bullet body comes with the next
    // step), and pushed once it is in the world.
    for (bool fresh : {true, false}) {
      Engine engine;
      Physics::SetGravity({0, 0, 0});
      GameObject* ball = physkit::Ball("Ball", {0, 0, 0});
      auto* rb = ball->GetComponent<Rigidbody>();
      // A solid sphere has inertia 2/5 · m · r², here 0.4 · 2 · 0.25 = 0.2, the divisor in the
      // torque rows. Setting the mass must update the inertia as well.
      rb->SetMass(2);
      // Any angular drag would shrink the spin within the step and miss the tolerance of 1e-5.
      rb->SetAngularDrag(0);
      if (!fresh) physkit::Steps(engine, 1);
      if (c.torque) {
        rb->AddTorque({0, 1, 0}, c.mode);
      } else {
        rb->AddForce({4, 0, 0}, c.mode);
      }
      physkit::Steps(engine, 1);
      const float got = c.torque ? rb->angularVelocity().y : rb->velocity().x;
      EXPECT_NEAR(got, c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << (c.torque ? " torque" : " force")
                                          << (fresh ? " before the first step" : "");
      // A force lasts one step only.
      physkit::Steps(engine, 1);
      // With nothing new pushed, the velocity stays the same. A force applied a second time would
      // double it.
      EXPECT_NEAR(c.torque ? rb->angularVelocity().y : rb->velocity().x, c.expected, 1e-5f);
    }
  }
}

TEST(RigidbodySettingsTest, BadValuesAreRefusedOrClamped) {
  Engine engine;
  LogCapture log;
  auto* rb = physkit::Ball("Ball", {0, 0, 0})->GetComponent<Rigidbody>();
  rb->SetMass(3);
  // NaN compares false with everything, so a plain test for mass <= 0 would let it through; it has
  // to be refused like 0 and -1.
  for (float bad : {0.0f, -1.0f, std::nanf("")}) rb->SetMass(bad);
  EXPECT_EQ(log.Count("must be greater than 0"), 3u);
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  // Unlike a bad mass, which leaves the old value of 3 in place, a negative drag is taken as 0.
  rb->SetDrag(-2);
  rb->SetAngularDrag(-2);
  EXPECT_FLOAT_EQ(rb->drag(), 0);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0);
}

TEST(DragTest, VelocityShrinksByTheDragFactorEachStep) {
  // Drag values from none to far beyond what a float per-second damping holds.
  for (float drag : {0.0f, 0.5f, 2.0f, 10.0f, 60.0f}) {
    Engine engine;
    Physics::SetGravity({0, 0, 0});
    // Braked this hard a ball soon counts as at rest and would fall asleep
    // (its velocity read as 0): keep it awake to read the factor itself.
    PhysicsWorld::Of(engine).SetSleepAtRest(false);
    GameObject* ball = physkit::Ball("Ball", {0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetDrag(drag);
    rb->SetAngularDrag(drag);
    rb->SetVelocity({8, 0, 0});
    rb->SetAngularVelocity({0, 4, 0});
    physkit::Steps(engine, 50);
    // Each step divides the velocity by 1 + drag · 0.02. Drag 0.5 leaves 1.01^-50, about 0.61, and
    // drag 60 leaves 2.2^-50, about 8e-18. The power is taken in double to keep such small factors
    // accurate.
    const double factor = std::pow(1.0 + drag * 0.02, -50.0);
    // The tolerance scales with the expected value. A fixed one would accept a velocity of plain 0
    // at drag 60, where about 6e-17 is expected.
    EXPECT_NEAR(rb->velocity().x, 8 * factor, 8 * factor * 1e-4 + 1e-30) << "drag " << drag;
    EXPECT_NEAR(rb->angularVelocity().y, 4 * factor, 4 * factor * 1e-4 + 1e-30) << "drag " << drag;
  }
}

TEST_F(RigidbodyMotionTest, GravitySetAtRunTimeActsOnFallingBodies) {
  // High enough to stay in free fall for all 60 steps; there is no floor in this scene.
  GameObject* ball = physkit::Ball("Ball", {0, 100, 0});
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
  physkit::Steps(engine, 10);
  Physics::SetGravity({0, -30, 0});
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -30, 0));
  const float v0 = ball->GetComponent<Rigidbody>()->velocity().y;
  // Ten steps are 0.2 s, so the speed is 9.81 · 0.2, about 1.96 downwards.
  EXPECT_NEAR(v0, -9.81f * 0.2f, 1e-3f);
  physkit::Steps(engine, 50);
  // Another second at the new gravity adds 30 on top of v0, so the change must neither reset the
  // speed nor wait for a new body.
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, v0 - 30.0f, 1e-3f);
}

// Each of these keeps a ball hanging in the air where it was put.
struct HoldCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*setup)(Rigidbody&);
  bool falls;
};
std::ostream& operator<<(std::ostream& os, const HoldCase& c) { return os << c.name; }

class HoldTest : public ::testing::TestWithParam<HoldCase> {
 protected:
  Engine engine;
};

TEST_P(HoldTest, BallStaysOrFalls) {
  GameObject* ball = physkit::Ball("Ball", {0, 10, 0});
  // Applied before the first step, so each setting, Sleep included, has to carry over to the
  // moment the body enters the world.
  GetParam().setup(*ball->GetComponent<Rigidbody>());
  physkit::Steps(engine, 50);
  const float y = ball->transform()->Position().y;
  if (GetParam().falls) {
    // One second of free fall covers about 5 units, from 10 to 5.
    EXPECT_LT(y, 6.0f);
  } else {
    // EXPECT_FLOAT_EQ allows 4 units in the last place, so even a single step of falling, about
    // 0.004, would fail.
    EXPECT_FLOAT_EQ(y, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HoldTest,
    ::testing::Values(HoldCase{"Nothing", [](Rigidbody&) {}, true},
                      HoldCase{"NoGravity", [](Rigidbody& r) { r.SetUseGravity(false); }, false},
                      HoldCase{"Kinematic", [](Rigidbody& r) { r.SetIsKinematic(true); }, false},
                      HoldCase{"FrozenY",
                               [](Rigidbody& r) { r.SetConstraints(RigidbodyConstraints::FREEZE_POSITION_Y); }, false},
                      HoldCase{"FrozenXZOnly",
                               [](Rigidbody& r) {
                                 // Flags combine with a bitwise or. With x and z locked and y left
                                 // free the ball must still fall.
                                 r.SetConstraints(RigidbodyConstraints::FREEZE_POSITION_X |
                                                  RigidbodyConstraints::FREEZE_POSITION_Z);
                               },
                               true},
                      HoldCase{"Asleep", [](Rigidbody& r) { r.Sleep(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyMotionTest, ReleasedKinematicBallFallsAndASleepingOneWakesWhenMoved) {
  GameObject* held = physkit::Ball("Held", {0, 10, 0});
  GameObject* parked = physkit::Ball("Parked", {5, 10, 0});
  auto* heldRb = held->GetComponent<Rigidbody>();
  auto* parkedRb = parked->GetComponent<Rigidbody>();
  heldRb->SetIsKinematic(true);
  physkit::Steps(engine, 5);
  // The parked ball has been falling for five steps, so Sleep has to stop it in mid-air, moving
  // and touching nothing. The height is noted after this call.
  parkedRb->Sleep();
  const float parkedAt = parked->transform()->Position().y;
  physkit::Steps(engine, 20);
  EXPECT_TRUE(parkedRb->IsSleeping());
  EXPECT_FLOAT_EQ(held->transform()->Position().y, 10.0f);
  EXPECT_FLOAT_EQ(parked->transform()->Position().y, parkedAt);

  heldRb->SetIsKinematic(false);
  heldRb->SetVelocity({3, 0, 0});  // set in the same frame as the release
  parked->transform()->SetPosition({5, 12, 0});  // a scripted move must not be lost to sleep
  physkit::Steps(engine, 1);
  // One step at 3 units/s is 0.06, which shows that the velocity set right after the release was
  // not dropped.
  EXPECT_NEAR(held->transform()->Position().x, 0.06f, 1e-5f);
  EXPECT_FALSE(parkedRb->IsSleeping());
  EXPECT_LT(parked->transform()->Position().y, 12.0f);
  // Just one step of falling from the new height, starting from rest. Any jump back towards the
  // old place would fail one of these two bounds.
  EXPECT_GT(parked->transform()->Position().y, 11.9f);
  physkit::Steps(engine, 50);
  EXPECT_LT(held->transform()->Position().y, 7.0f);
  EXPECT_LT(parked->transform()->Position().y, 9.0f);
}

TEST_F(RigidbodyMotionTest, TeleportByCodeKeepsVelocity) {
  Physics::SetGravity({0, 0, 0});
  GameObject* ball = physkit::Ball("Ball", {0, 0, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetDrag(0);
  rb->SetVelocity({0, 0, 5});
  physkit::Steps(engine, 10);
  EXPECT_NEAR(ball->transform()->Position().z, 1.0f, 1e-4f);
  // Replaces all three coordinates, so z goes back to 0 from 1.0. The 0.1 expected next is one
  // step at 5 units/s from there.
  ball->transform()->SetPosition({3, 0, 0});
  physkit::Steps(engine, 1);
  EXPECT_NEAR(ball->transform()->Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(ball->transform()->Position().z, 0.1f, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-5f);
}

TEST_F(RigidbodyMotionTest, MovingKinematicPaddlePushesABall) {
  physkit::Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* paddle = physkit::Box("Paddle", {0, 1, -2}, {4, 2, 0.5f});
  paddle->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
  physkit::Steps(engine, 5);
  auto* rb = paddle->GetComponent<Rigidbody>();
  for (int i = 0; i < 40; ++i) {
    // Asked anew before each step, from where the paddle is now: 0.1 per 0.02 s step.
    rb->MovePosition(paddle->transform()->Position() + glm::vec3(0, 0, 0.1f));  // 5 units/s
    physkit::Steps(engine, 1);
  }
  // 40 moves of 0.1 from z = -2 end at 2, and the ball's weight must not hold the paddle back.
  EXPECT_NEAR(paddle->transform()->Position().z, 2.0f, 1e-4f);
  // The paddle's front face ends at 2.25, so a ball left behind or passed through would be further
  // back.
  EXPECT_GT(ball->transform()->Position().z, 2.2f);  // in front of the paddle, never through it
  // The ball has to pick up speed from the paddle's motion, not merely be shifted out of its way.
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().z, 3.0f);
}

struct ScaleCase {
  glm::vec3 own, parent;
  float restHeight;  // of the centre, for a radius 0.5 sphere
};

class ScaledShapeTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  Engine engine;
};

TEST_P(ScaledShapeTest, SphereRestsAtItsScaledRadius) {
  const ScaleCase c = GetParam();
  physkit::Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* holder = CreateObject("Holder");
  // The parent is scaled before the ball is made and the ball's own scale is set after its
  // collider exists, so the shape must follow both.
  holder->transform()->SetLocalScale(c.parent);
  GameObject* ball = physkit::Ball("Ball", {0, 3, 0}, 0.5f, holder->transform());
  ball->transform()->SetLocalScale(c.own);
  physkit::Steps(engine, 60);
  EXPECT_NEAR(ball->transform()->Position().y, c.restHeight, 0.02f);
}

// Own and parent scale multiply. A sphere stays round and takes the largest axis: (1, 0.5, 1)
// under (2, 2, 2) gives (2, 1, 2), so radius 0.5 becomes 1.0.
INSTANTIATE_TEST_SUITE_P(Scales, ScaledShapeTest,
                         ::testing::Values(ScaleCase{{1, 1, 1}, {1, 1, 1}, 0.5f}, ScaleCase{{2, 2, 2}, {1, 1, 1}, 1.0f},
                                           ScaleCase{{1, 1, 1}, {3, 3, 3}, 1.5f},
                                           ScaleCase{{1, 0.5f, 1}, {2, 2, 2}, 1.0f}));

TEST_F(RigidbodyMotionTest, ScaleChangedAtRunTimeResizesTheShape) {
  physkit::Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0});
  physkit::Steps(engine, 20);
  // The radius jumps from 0.5 to 1.5 while the centre is still at 0.5, so the ball starts 1 unit
  // deep in the floor and has to be pushed up to 1.5.
  ball->transform()->SetLocalScale({3, 3, 3});
  physkit::Steps(engine, 60);
  EXPECT_NEAR(ball->transform()->Position().y, 1.5f, 0.02f);
  // Now the radius is 0.1 and the ball hangs 1.4 above its new rest height, so it must notice the
  // gap and drop.
  ball->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
  physkit::Steps(engine, 60);
  EXPECT_NEAR(ball->transform()->Position().y, 0.1f, 0.02f);
}

TEST_F(RigidbodyMotionTest, BallInAMovingHolderFallsThroughAGapOntoALowerBox) {
  Physics::SetGravity({0, -30, 0});
  // One road collider with a gap from z = 10 to z = 30, and a lower road under the gap.
  GameObject* road = CreateObject("Road");
  // Both road pieces belong to one object, so contacts with either are logged as "Road".
  auto* roadBoxes = road->AddComponent<CompoundBoxCollider>();
  roadBoxes->AddBox({0, -0.5f, 0}, {20, 1, 20});
  roadBoxes->AddBox({0, -0.5f, 40}, {20, 1, 20});
  // The top is at y = -6, hence a rest height of -5.5 for the ball.
  physkit::Box("Lower", {0, -6.5f, 20}, {20, 1, 20});

  GameObject* player = CreateObject("Player");
  GameObject* holder = CreateObject("Holder", player->transform());
  GameObject* ball = physkit::Ball("Ball", {0, 0.5f, 0}, 0.5f, holder->transform());
  auto* hits = ball->AddComponent<physkit::Hits>();

  // The player rolls forward at 8 units/s and steers sideways, as the game's code does.
  struct Mover : Component {
    // Set by the test right after AddComponent, before a frame runs; Update uses it without a
    // check.
    Transform* holder = nullptr;
    void Update() override {
      transform()->Translate({0, 0, 8 * Time::deltaTime()}, Space::World);
      // Moves the ball's parent in the player's space. The ball is thus carried by two transforms,
      // forwards by the player and sideways by the holder, while physics keeps control of its
      // height.
      holder->SetLocalPosition(holder->LocalPosition() + glm::vec3(1.5f * Time::deltaTime(), 0, 0));
    }
  };
  player->AddComponent<Mover>()->holder = holder->transform();

  float yOnRoad = 0;
  // Stops short of the gap, which begins at z = 10.
  while (player->transform()->Position().z < 9.0f) {
    // Frames of 1/60 s are shorter than a 0.02 s step, so some frames move the holder without a
    // physics step, and the ball has to come along smoothly all the same.
    engine.Frame(1.0 / 60);
    yOnRoad = std::max(yOnRoad, std::abs(ball->transform()->Position().y - 0.5f));
  }
  EXPECT_LT(yOnRoad, 0.05f);  // carried along the road, neither sinking nor hopping
  // A single enter means that contact did not flicker while the ball was being carried.
  EXPECT_EQ(hits->Count("CollisionEnter:Road"), 1);
  // 1.5 s at 8 units/s adds 12 to z = 9. The gap ends at 30, and a drop of 6 at gravity 30 takes
  // only about 0.63 s, so the ball has landed by then.
  engine.RunFor(1.5, 1.0 / 60);  // to z = 21

  const glm::vec3 p = ball->transform()->Position();
  const glm::vec3 h = holder->transform()->Position();
  EXPECT_NEAR(p.y, -5.5f, 0.05f);  // resting on the lower road
  EXPECT_EQ(hits->Count("CollisionEnter:Lower"), 1);
  EXPECT_EQ(hits->Count("CollisionExit:Road"), 1);
  // It kept up with the holder forwards and sideways, give or take its own
  // rolling from the landing.
  EXPECT_NEAR(p.z, h.z, 1.0f);
  EXPECT_NEAR(p.x, h.x, 0.2f);
  // Guards the sideways comparison: it would say little if the holder had hardly moved.
  EXPECT_GT(h.x, 2.0f);
}

}  // namespace

namespace {

// A ball come to rest on the floor inside a trigger zone. Roadside balls wait
// like this for the player's ball.
struct RestingBall {
  // Declared first, so it is built before the scene and destroyed after the other members. The
  // pointers below refer to objects in this engine and must not be used once it is gone.
  sph::Engine engine;
  GameObject* floor = nullptr;
  GameObject* ball = nullptr;
  physkit::Hits* hits = nullptr;
  Rigidbody* rb = nullptr;

  explicit RestingBall(bool sleepAtRest) {
    // Chosen before any body exists, so the setting holds from the first step.
    PhysicsWorld::Of(engine).SetSleepAtRest(sleepAtRest);
    floor = physkit::Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    physkit::Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
    // Placed at its rest height, so it can begin to count as resting almost at once.
    ball = physkit::Ball("Ball", {0, 0.5f, 0});
    rb = ball->GetComponent<Rigidbody>();
    hits = ball->AddComponent<physkit::Hits>();
  }
};

}  // namespace

TEST(RigidbodySleepTest, ABallAtRestFallsAsleepKeepsItsContactsAndWakesWhenPushed) {
  RestingBall s(true);
  // 20 steps are 0.4 s, just short of the half second.
  physkit::Steps(s.engine, 20);
  EXPECT_FALSE(s.rb->IsSleeping()) << "not before half a second at rest";
  physkit::Steps(s.engine, 130);
  ASSERT_TRUE(s.rb->IsSleeping());
  const glm::vec3 at = s.ball->transform()->Position();
  physkit::Steps(s.engine, 100);
  // Compared exactly: a sleeping body must not creep at all.
  EXPECT_EQ(s.ball->transform()->Position(), at);
  EXPECT_EQ(s.hits->Count("TriggerEnter:Zone"), 1);
  EXPECT_EQ(s.hits->Count("TriggerExit:Zone"), 0) << "asleep inside the zone is still inside";
  EXPECT_EQ(s.hits->Count("CollisionExit:Floor"), 0);

  // A kinematic pusher sliding into it wakes it and shoves it along.
  GameObject* pusher = physkit::Ball("Pusher", {-3, 0.5f, 0});
  auto* prb = pusher->GetComponent<Rigidbody>();
  prb->SetIsKinematic(true);
  // The pusher covers 4 units from x = -3. It touches when the centres are 1 apart, after about 20
  // moves, and the other 20 shove the ball along.
  for (int i = 0; i < 40; ++i) {
    prb->MovePosition(pusher->transform()->Position() + glm::vec3(0.1f, 0, 0));
    physkit::Steps(s.engine, 1);
  }
  EXPECT_FALSE(s.rb->IsSleeping());
  EXPECT_GT(s.ball->transform()->Position().x, at.x + 0.5f);
  EXPECT_EQ(s.hits->Count("CollisionEnter:Pusher"), 1);
}

TEST(RigidbodySleepTest, ASleepingBallTakesAMoveAVelocityOrAnotherBall) {
  struct Case {
    const char* label;
    std::function<void(RestingBall&)> disturb;
    // Gets the ball's position before the disturbance and after 60 more steps, and returns whether
    // it reacted as it should.
    std::function<bool(const glm::vec3& before, const glm::vec3& after)> moved;
  };
  const Case cases[] = {
      {"moved by code", [](RestingBall& s) { s.ball->transform()->SetPosition({5, 3, 0}); },
       [](const glm::vec3&, const glm::vec3& p) { return p.x == 5.0f && p.y < 3.0f; }},
      {"given a velocity", [](RestingBall& s) { s.rb->SetVelocity({4, 0, 0}); },
       [](const glm::vec3& b, const glm::vec3& p) { return p.x > b.x + 0.5f; }},
      {"hit by a rolling ball",
       [](RestingBall& s) {
         // Starts outside the zone with 3 units between the surfaces, less than half a second away
         // at 8 units/s, so the hit falls well within the 60 steps.
         GameObject* other = physkit::Ball("Other", {-4, 0.5f, 0});
         other->GetComponent<Rigidbody>()->SetVelocity({8, 0, 0});
       },
       [](const glm::vec3& b, const glm::vec3& p) { return p.x > b.x + 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new scene for each case, as the ball must be asleep and untouched when it is disturbed.
    RestingBall s(true);
    physkit::Steps(s.engine, 150);
    ASSERT_TRUE(s.rb->IsSleeping());
    const glm::vec3 before = s.ball->transform()->Position();
    c.disturb(s);
    physkit::Steps(s.engine, 60);
    EXPECT_TRUE(c.moved(before, s.ball->transform()->Position())) << s.ball->transform()->Position().x;
  }
}

TEST(RigidbodySleepTest, ASleepingBallFeelsGravityOrFreedomGivenBack) {
  struct Case {
    const char* label;
    // hold keeps the ball floating until it sleeps, and release takes that hold away. The third
    // case changes only world gravity and does not touch the body, which has to wake even so.
    std::function<void(Rigidbody&)> hold, release;
  };
  const Case cases[] = {
      {"gravity switched on", [](Rigidbody& r) { r.SetUseGravity(false); }, [](Rigidbody& r) { r.SetUseGravity(true); }},
      {"height unfrozen", [](Rigidbody& r) { r.SetConstraints(RigidbodyConstraints::FREEZE_POSITION_Y); },
       [](Rigidbody& r) { r.SetConstraints(0); }},
      {"world gravity turned", [](Rigidbody& r) { Physics::SetGravity({0, 0, 0}); },
       [](Rigidbody&) { Physics::SetGravity({0, -9.81f, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    sph::Engine engine;
    GameObject* ball = physkit::Ball("Floating", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    c.hold(*rb);
    physkit::Steps(engine, 150);
    ASSERT_TRUE(rb->IsSleeping());
    c.release(*rb);
    physkit::Steps(engine, 25);
    // 25 steps are half a second, a fall of about 1.3 units, so a ball that woke late or not at
    // all is still above 9.
    EXPECT_LT(ball->transform()->Position().y, 9.0f);
  }
}

TEST(RigidbodySleepTest, ASleepingBallNoticesStaticCollidersThatComeGoOrMove) {
  {
    SCOPED_TRACE("the floor taken away");
    RestingBall s(true);
    physkit::Steps(s.engine, 150);
    ASSERT_TRUE(s.rb->IsSleeping());
    // Nothing touches the ball itself here; losing the support under it has to be enough to wake
    // it.
    s.floor->SetActive(false);
    physkit::Steps(s.engine, 25);
    EXPECT_LT(s.ball->transform()->Position().y, 0.0f);
  }
  {
    SCOPED_TRACE("a trigger moved onto it, a wall placed against it");
    RestingBall s(true);
    GameObject* gate = physkit::Box("Gate", {10, 1, 0}, {2, 2, 2}, true);
    physkit::Steps(s.engine, 150);
    ASSERT_TRUE(s.rb->IsSleeping());
    // The gate started 10 units away, so this is its first overlap with the sleeping ball, and the
    // enter must still be reported.
    gate->transform()->SetPosition({0, 1, 0});
    physkit::Steps(s.engine, 2);
    EXPECT_EQ(s.hits->Count("TriggerEnter:Gate"), 1);
    physkit::Steps(s.engine, 150);
    // Being inside a second trigger must not keep the ball awake.
    ASSERT_TRUE(s.rb->IsSleeping());
    // The wall spans x = 0.4 to 0.8 and the ball reaches to 0.5, an overlap of 0.1 that should
    // push the centre to about -0.1.
    physkit::Box("Wall", {0.6f, 0.5f, 0}, {0.4f, 2, 2});  // overlapping the ball: it is pushed out
    physkit::Steps(s.engine, 10);
    EXPECT_EQ(s.hits->Count("CollisionEnter:Wall"), 1);
    EXPECT_LT(s.ball->transform()->Position().x, -0.05f);
  }
}

TEST(RigidbodySleepTest, KeptAwakeABallAtRestNeverSleeps) {
  RestingBall s(false);
  // Six seconds, twelve times the rest needed for sleep.
  physkit::Steps(s.engine, 300);
  EXPECT_FALSE(s.rb->IsSleeping());
  // Switched on later, the ball at rest falls asleep in its turn.
  PhysicsWorld::Of(s.engine).SetSleepAtRest(true);
  // The switch must also reach a body that is already in the world and lying still.
  physkit::Steps(s.engine, 150);
  EXPECT_TRUE(s.rb->IsSleeping());
}

TEST(RigidbodySleepTest, AKinematicTriggerLeftAloneSleepsAndStillSeesWhatComesAndGoes) {
  // A stone's trigger: a kinematic trigger sphere resting in the road until
  // the stone rolls, then carried along by code.
  sph::Engine engine;
  physkit::Box("Road", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* trigger = sph::CreateObject("StoneTrigger");
  trigger->transform()->SetPosition({0, 0.4f, 0});
  // Radius 0.6 at height 0.4 reaches 0.2 below the road's surface, so the trigger overlaps the
  // road from the start.
  trigger->AddComponent<sph::SphereCollider>()->SetRadius(0.6f);
  trigger->GetComponent<sph::SphereCollider>()->SetIsTrigger(true);
  auto* krb = trigger->AddComponent<Rigidbody>();
  krb->SetIsKinematic(true);
  krb->SetUseGravity(false);
  auto* hits = trigger->AddComponent<physkit::Hits>();
  physkit::Steps(engine, 60);
  ASSERT_TRUE(krb->IsSleeping()) << "at rest for more than half a second";
  // Exactly one entry: falling asleep must neither end the overlap with the road nor report it
  // again.
  EXPECT_EQ(hits->log, std::vector<std::string>{"TriggerEnter:Road"});

  // A ball rolling through it is seen coming in and going out.
  GameObject* ball = physkit::Ball("Ball", {-3, 0.5f, 0});
  // The radii add up to 1.1, so the ball is inside from about x = -1.1 to 1.1, and 60 steps are
  // enough to roll through.
  ball->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
  physkit::Steps(engine, 60);
  EXPECT_EQ(hits->Count("TriggerEnter:Ball"), 1);
  EXPECT_EQ(hits->Count("TriggerExit:Ball"), 1);
  // The visit of the ball must not disturb the overlap with the road.
  EXPECT_EQ(hits->Count("TriggerExit:Road"), 0);

  // Moved by code off the road, it wakes and leaves it at that step.
  physkit::Steps(engine, 60);
  ASSERT_TRUE(krb->IsSleeping());
  trigger->transform()->SetPosition({0, 5, 0});
  // A single step has to be enough for waking, moving and reporting the exit.
  physkit::Steps(engine, 1);
  EXPECT_FALSE(krb->IsSleeping());
  EXPECT_EQ(hits->Count("TriggerExit:Road"), 1);
  // Asleep again up there, then brought back by MovePosition.
  physkit::Steps(engine, 60);
  ASSERT_TRUE(krb->IsSleeping());
  // MovePosition is the other way to move it by code and must wake it just as setting the
  // transform did.
  krb->MovePosition({0, 0.4f, 0});
  physkit::Steps(engine, 1);
  // The first entry dates from the start of the test; this return adds the second.
  EXPECT_EQ(hits->Count("TriggerEnter:Road"), 2);

  // With bodies at rest kept awake it never sleeps.
  PhysicsWorld::Of(engine).SetSleepAtRest(false);
  physkit::Steps(engine, 60);
  EXPECT_FALSE(krb->IsSleeping());
}
