// Cost of one physics step through our layer (teleport check, drag, write-back
// to transforms, contact scan and events) against the same bodies stepped on a
// bare Bullet world, side by side in one run: 500 balls dropped on a road of
// boxes, 1,000 steps each. Both worlds let bodies at rest fall asleep by the
// same rule, so the figure to watch, ours_over_bare (aim: 1.1 or less), is
// what our layer adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"  // the sleeping rule, shared with the bare world
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int BALLS = 500;
constexpr int STEPS = 1000;
constexpr float DT = 0.02f;
constexpr int ROAD_BOXES = 6;
constexpr float ROAD_LENGTH = 12.0f;
constexpr float ANGULAR_DRAG = 0.05f;  // the Rigidbody default

glm::vec3 RoadCenter(int i) { return {0, -0.5f, i * ROAD_LENGTH}; }
const glm::vec3 ROAD_SIZE{14.75f, 1, ROAD_LENGTH};
glm::vec3 BallStart(int i) { return {-6.0f + 1.3f * (i % 10), 0.5f + 0.1f * (i % 7), -5.0f + 1.3f * (i / 10)}; }

// Our layer: the scene as the game builds it.
struct OurScene {
  sph::Engine engine;
  sph::PhysicsWorld* world = nullptr;
  OurScene() {
    world = &sph::PhysicsWorld::Of(engine);
    world->SetGravity({0, -30, 0});
    for (int i = 0; i < ROAD_BOXES; ++i) {
      sph::GameObject* road = sph::CreateObject("Road");
      road->transform()->SetPosition(RoadCenter(i));
      road->AddComponent<sph::BoxCollider>()->SetSize(ROAD_SIZE);
    }
    for (int i = 0; i < BALLS; ++i) {
      sph::GameObject* ball = sph::CreateObject("Ball");
      ball->transform()->SetPosition(BallStart(i));
      ball->AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
      ball->AddComponent<sph::Rigidbody>();
    }
  }
  void Step() { world->FixedStep(DT); }
};

// The same bodies, made and stepped with Bullet alone, with the settings our
// layer gives them: filters, friction, swept spheres, the sleeping thresholds
// and wait, and the default angular drag applied to velocities before the step.
struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape roadShape{btVector3(ROAD_SIZE.x / 2, ROAD_SIZE.y / 2, ROAD_SIZE.z / 2)};
  std::vector<std::unique_ptr<btSphereShape>> ballShapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> balls;

  BareScene() {
    gDeactivationTime = sph::SLEEP_AFTER;
    world.setGravity(btVector3(0, -30, 0));
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < ROAD_BOXES; ++i) {
      glm::vec3 c = RoadCenter(i);
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &roadShape);
      info.m_startWorldTransform.setOrigin(btVector3(c.x, c.y, c.z));
      info.m_friction = sph::PhysicsWorld::FRICTION;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get(), 1, -1);
    }
    for (int i = 0; i < BALLS; ++i) {
      glm::vec3 p = BallStart(i);
      ballShapes.push_back(std::make_unique<btSphereShape>(0.5f));
      btVector3 inertia;
      ballShapes.back()->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ballShapes.back().get(), inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_friction = sph::PhysicsWorld::FRICTION;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody* b = bodies.back().get();
      b->setCcdMotionThreshold(0.25f);
      b->setCcdSweptSphereRadius(0.25f);
      world.addRigidBody(b, 1, -1);
      b->setSleepingThresholds(sph::SLEEP_LINEAR_SPEED, sph::SLEEP_ANGULAR_SPEED);
      b->forceActivationState(ACTIVE_TAG);
      balls.push_back(b);
    }
  }
  ~BareScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Step() {
    const float keep = 1.0f / (1.0f + ANGULAR_DRAG * DT);
    for (btRigidBody* b : balls) b->setAngularVelocity(b->getAngularVelocity() * keep);
    world.stepSimulation(DT, 0);
  }
};

template <class Scene>
double SecondsFor1000Steps() {
  Scene scene;
  scene.Step();  // our layer builds its Bullet bodies in the first step; keep that out
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < STEPS; ++i) scene.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs both, alternating which goes first, each from a fresh
// scene (building it is not timed). Iteration time is ours.
void BM_500BallsOursVsBare(benchmark::State& state) {
  double ours = 0, bare = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    double o, b;
    if (runs % 2 == 0) {
      o = SecondsFor1000Steps<OurScene>();
      b = SecondsFor1000Steps<BareScene>();
    } else {
      b = SecondsFor1000Steps<BareScene>();
      o = SecondsFor1000Steps<OurScene>();
    }
    state.SetIterationTime(o);
    ours += o;
    bare += b;
    ++runs;
  }
  state.counters["ours_us_per_step"] = 1e6 * ours / (runs * STEPS);
  state.counters["bare_us_per_step"] = 1e6 * bare / (runs * STEPS);
  state.counters["ours_over_bare"] = ours / bare;
}
BENCHMARK(BM_500BallsOursVsBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
