#pragma once
// The physics world of one engine: a Bullet world stepped by the frame loop,
// the bodies made from Rigidbody and Collider components, the 32 x 32 layer
// collision matrix and the contact events.
//
// Each FixedStep(dt):
//   1. bodies whose components changed are rebuilt; transforms moved by code
//      since the last step are teleported into the world (velocity kept);
//   2. Bullet advances one step of dt (stepSimulation(dt, 0): no internal
//      accumulator, no interpolation, so equal inputs give equal results);
//   3. dynamic bodies write their pose back to their transforms (a body
//      asleep at rest has not moved);
//   4. the touching pairs are compared with those of the last step and the
//      enter/exit events are delivered to every component of both objects.
//
// Engine rules for events: a trigger event needs a Rigidbody (kinematic
// counts) on at least one side; a collision event needs a dynamic body on at
// least one side. A pair starts touching when one of its contact points is at
// or below zero distance, and stays touching until every point is more than
// 0.01 apart (resting contacts jitter around zero). An event is dropped when either object is gone or
// waiting to be destroyed; hooks run only on objects active in the hierarchy
// (disabled components are called too, so a hook may enable its component).
// When one side leaves the world (deactivated, its collider disabled) the
// other side gets the exit event at the next step.
//
// Bodies on objects that survive a scene load keep working; the Bullet world
// itself is made anew after the old scene is gone, and the survivors are added
// back in the order they first joined, so a level plays out the same every
// time.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Contact.h"
#include "platform/Engine.h"
#include "platform/Object.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPersistentManifold;

namespace sph {

class Collider;
class Rigidbody;
struct PhysicsBody;
struct PhysicsPart;
struct BulletParts;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `engine`, made on first use.
  static PhysicsWorld& Of(Engine& engine);

  void FixedStep(float dt) override;
  void OnSceneUnloaded() override;

  // Default (0, -9.81, 0); the runner sets (0, -30, 0).
  void SetGravity(const glm::vec3& g);
  const glm::vec3& gravity() const { return gravity_; }

  // Whether dynamic bodies at rest fall asleep (on by default): a body that
  // moved slower than 0.01 u/s and 0.01 rad/s for 0.5 s stops costing anything
  // per step until something touches, pushes or moves it. It keeps the
  // contacts it had, so a trigger it rests in sees no exit. Off, every
  // dynamic body is stepped every step (a body parked by Sleep() excepted).
  void SetSleepAtRest(bool on);
  bool sleepAtRest() const { return sleepAtRest_; }

  // Layers 0..31; symmetric. Out-of-range layers log an error and change nothing.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Layers that layer `layer` collides with, one bit each.
  uint32_t CollisionMask(int layer) const;

  // ---- looking inside (tests, tools) ----
  // Bullet objects in the world (a body with both solid and trigger
  // colliders counts twice).
  int ObjectCount() const;
  // Pairs touching after the last step.
  size_t TouchingPairCount() const { return touching_.size(); }
  uint64_t StepCount() const { return steps_; }
  btDiscreteDynamicsWorld* bulletWorld() const;

  // Friction of every body; pairs combine by product, so two bodies give 0.6.
  static constexpr float FRICTION = 0.7745967f;

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Touching {
    uint64_t keyA = 0, keyB = 0;  // keyA < keyB
    bool trigger = false;
    Ref<GameObject> a, b;
    Ref<Component> colliderA, colliderB;
  };
  enum class EventKind { TRIGGER_ENTER, TRIGGER_EXIT, COLLISION_ENTER, COLLISION_EXIT };
  struct Event {
    EventKind kind;
    Ref<GameObject> a, b;
    Ref<Component> colliderA, colliderB;
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    std::vector<ContactPoint> contacts;  // seen from A: normals point from B toward A
  };

  // Component side.
  void Join(Component* c, PhysicsBody*& slot);
  void Leave(Component* c, PhysicsBody*& slot);
  void MarkDirty(PhysicsBody* body);

  void MakeBulletWorld();
  void DropBulletWorld();
  void Rebuild(PhysicsBody& body);
  void RemoveParts(PhysicsBody& body);
  void AddPart(PhysicsBody& body, PhysicsPart& part);
  void ApplyRigidbody(PhysicsBody& body);  // mass, gravity, freeze factors
  void SyncBeforeStep();
  // Notes where a static part was, is now, or went from (its world bounds).
  void Disturb(const btCollisionObject& obj);
  // Wakes the bodies asleep at rest within any bounds noted since the last step.
  void WakeDisturbed();
  void WriteBack();
  void CollectEvents();
  void Deliver(const Event& e);

  std::unique_ptr<BulletParts> bullet_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // join order; null slots until compaction
  bool needsCompaction_ = false;
  uint64_t nextBodyId_ = 1;
  uint64_t steps_ = 0;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool sleepAtRest_ = true;
  std::array<uint32_t, 32> matrix_{};
  std::vector<Touching> touching_;  // sorted by (keyA, keyB)
  std::vector<Touching> touchingNext_;  // scratch: the next step's touching_
  std::vector<Event> events_;
  // Scratch, kept to avoid allocations per step.
  struct Found {
    uint64_t keyA, keyB;
    const btPersistentManifold* manifold;
    bool swapped;   // our A is Bullet's body 1
    float nearest;  // smallest point distance
  };
  std::vector<Found> found_, foundSorted_;
  // The keys of last step's pairs in manifold order, and the order that
  // sorted them (see CollectEvents).
  std::vector<std::pair<uint64_t, uint64_t>> foundKeys_;
  std::vector<uint32_t> foundOrder_;
  std::vector<std::pair<int, PhysicsBody*>> writeBack_;
  std::vector<std::pair<glm::vec3, glm::vec3>> disturbed_;  // world bounds (min, max)
};

}  // namespace sph
