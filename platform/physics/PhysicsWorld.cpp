#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"

namespace sph {

namespace {

// Sphere against box. A trigger sphere (a saw blade, a stone's trigger) only
// needs to know whether it overlaps the box, and Bullet's exact sphere-box
// test answers that for a fraction of the general convex test's cost, which
// saws spinning into the road paid every step. A solid sphere keeps the
// general test its contacts and bounces were made with.
class SphereBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
 public:
  SphereBoxCreateFunc(btCollisionAlgorithmCreateFunc* general, bool sphereSecond) : general_(general) {
    m_swapped = sphereSecond;
    triggerSphere_.m_swapped = sphereSecond;
  }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    const btCollisionObjectWrapper* sphere = m_swapped ? body1 : body0;
    if (!sphere->getCollisionObject()->hasContactResponse())
      return triggerSphere_.CreateCollisionAlgorithm(ci, body0, body1);
    return general_->CreateCollisionAlgorithm(ci, body0, body1);
  }

 private:
  btCollisionAlgorithmCreateFunc* general_;
  btSphereBoxCollisionAlgorithm::CreateFunc triggerSphere_;
};

// Bullet predicts the next pose of every dynamic body each step, asleep or
// not; a body asleep has no velocity (Bullet zeroes it as the body falls
// asleep), is neither integrated nor has its bounds updated, and gets a fresh
// prediction in the first step it is awake again. Skipping it leaves every
// awake body's motion as it was; with most of a course's balls at rest, that
// prediction was a large share of the step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  // Bullet visits every collision object for the kinematic ones, and most
  // of a course is static road. Every kinematic body is in the non-static
  // list; each one's velocity comes from its own move alone, so the order
  // does not matter.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }
};

}  // namespace

// The Bullet objects of one world, made and dropped together.
struct BulletParts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  SphereBoxCreateFunc sphereBox{config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
                                false};
  SphereBoxCreateFunc boxSphere{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE),
                                true};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  BulletParts() {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  }
};

namespace {

// Bullet keeps shapes this thin apart from their margin; below it a box
// would turn inside out.
constexpr float MIN_SIZE = 1e-4f;
constexpr float BOX_MARGIN = 0.04f;
// A pair starts touching at zero distance and stops once its nearest point is
// farther than this. A body resting or rolling on another sits at zero give or
// take 1e-5 from step to step; without the margin every other step would be an
// exit and a new enter. Bullet keeps points up to 0.02.
constexpr float STAY_DISTANCE = 0.01f;

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapePiece& p, float& minRadius) {
  if (p.kind == ShapePiece::Kind::SPHERE) {
    float r = std::max(p.radius, MIN_SIZE);
    minRadius = std::min(minRadius, r);
    return std::make_unique<btSphereShape>(r);
  }
  glm::vec3 h = glm::max(glm::abs(p.halfExtents), glm::vec3(MIN_SIZE));
  float smallest = std::min({h.x, h.y, h.z});
  minRadius = std::min(minRadius, smallest);
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  box->setMargin(std::min(BOX_MARGIN, smallest * 0.5f));
  return box;
}

// Builds the shape of a part from its colliders (solid ones or trigger ones).
void BuildShape(PhysicsPart& part, const std::vector<Collider*>& colliders, const glm::vec3& scale) {
  std::vector<ShapePiece> pieces;
  std::vector<Collider*> owners;
  for (Collider* c : colliders) {
    size_t before = pieces.size();
    c->Pieces(scale, pieces);
    owners.insert(owners.end(), pieces.size() - before, c);
  }
  part.minRadius = 1e30f;
  if (pieces.empty()) {
    // A Rigidbody without colliders: it moves but touches nothing.
    part.shapes.push_back(std::make_unique<btEmptyShape>());
    part.shape = part.shapes.back().get();
    part.minRadius = 0.5f;
    return;
  }
  const ShapePiece& first = pieces.front();
  if (pieces.size() == 1 && first.center == glm::vec3(0.0f) && first.rotation == glm::quat(1, 0, 0, 0)) {
    part.shapes.push_back(MakeShape(first, part.minRadius));
    part.shape = part.shapes.back().get();
    part.colliders.push_back(owners.front());
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    part.shapes.push_back(MakeShape(pieces[i], part.minRadius));
    compound->addChildShape(btTransform(ToBt(pieces[i].rotation), ToBt(pieces[i].center)), part.shapes.back().get());
    part.colliders.push_back(owners[i]);
  }
  part.compound = true;
  part.shape = compound.get();
  part.shapes.push_back(std::move(compound));
}

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  matrix_.fill(0xFFFFFFFFu);
  // Bullet keeps the wait before sleep in one process-wide setting; every
  // world of ours wants the same.
  gDeactivationTime = SLEEP_AFTER;
  MakeBulletWorld();
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every body has left (the engine destroys objects before its
  // systems); if not, unhook the components so none points at freed memory.
  for (auto& b : bodies_) {
    if (!b || !b->object) continue;
    for (const auto& c : b->object->Components()) {
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->body_ == b.get()) col->body_ = nullptr;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->body_ == b.get()) rb->body_ = nullptr;
    }
    RemoveParts(*b);
  }
  bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return *engine.AddSystem<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &bullet_->world; }

int PhysicsWorld::ObjectCount() const { return bullet_->world.getNumCollisionObjects(); }

void PhysicsWorld::MakeBulletWorld() {
  bullet_ = std::make_unique<BulletParts>();
  bullet_->world.setGravity(ToBt(gravity_));
  // Static bodies only get their bounds updated when moved (see SyncBeforeStep).
  bullet_->world.setForceUpdateAllAabbs(false);
}

void PhysicsWorld::DropBulletWorld() {
  for (auto& b : bodies_) {
    if (!b) continue;
    for (PhysicsPart* p : {b->solid.get(), b->trigger.get()})
      if (p && p->object && p->object->getBroadphaseHandle()) bullet_->world.removeRigidBody(p->object.get());
    b->dirty = true;
  }
  bullet_.reset();
}

void PhysicsWorld::OnSceneUnloaded() {
  // The old scene's bodies left as their objects were destroyed; a fresh
  // world takes the survivors in join order.
  DropBulletWorld();
  MakeBulletWorld();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  bullet_->world.setGravity(ToBt(g));
  // Bullet passes the change to awake bodies only; parked ones need it too,
  // and one asleep at rest wakes to feel it.
  for (auto& b : bodies_) {
    if (!b || !b->Dynamic() || !b->main || !b->rigidbody->useGravity_) continue;
    b->main->object->setGravity(ToBt(g));
    if (!b->sleepRequested) WakeBody(b->main->object.get());
  }
}

void PhysicsWorld::SetSleepAtRest(bool on) {
  sleepAtRest_ = on;
  for (auto& b : bodies_) {
    // Dynamic bodies and kinematic triggers (see AddPart).
    const bool sleeps = b && b->main && (b->Dynamic() || b->main->trigger);
    btRigidBody* m = sleeps ? b->Motion() : nullptr;
    if (!m || b->sleepRequested) continue;
    if (!on) {
      m->forceActivationState(DISABLE_DEACTIVATION);
    } else if (m->getActivationState() == DISABLE_DEACTIVATION) {
      m->forceActivationState(ACTIVE_TAG);
      m->setDeactivationTime(0);
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore) {
      matrix_[x] &= ~(1u << y);
    } else {
      matrix_[x] |= 1u << y;
    }
  }
  // Bullet filters pairs when they first overlap: re-file the bodies concerned.
  for (auto& body : bodies_)
    if (body && body->object && (body->object->layer() == a || body->object->layer() == b)) body->dirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix_[a] & (1u << b)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const { return layer < 0 || layer > 31 ? 0 : matrix_[layer]; }

// ---------------------------------------------------------------- membership

void PhysicsWorld::Join(Component* c, PhysicsBody*& slot) {
  if (slot) return;
  GameObject* o = c->gameObject();
  PhysicsBody* body = nullptr;
  for (const auto& other : o->Components()) {
    if (auto* col = dynamic_cast<Collider*>(other.get()); col && col->body_) body = col->body_;
    if (auto* rb = dynamic_cast<Rigidbody*>(other.get()); rb && rb->body_) body = rb->body_;
    if (body) break;
  }
  if (!body) {
    auto fresh = std::make_unique<PhysicsBody>();
    fresh->id = nextBodyId_++;
    fresh->world = this;
    fresh->object = o;
    body = fresh.get();
    bodies_.push_back(std::move(fresh));
  }
  slot = body;
  ++body->members;
  body->dirty = true;
  if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
    if (!body->rigidbody) {
      body->rigidbody = rb;
    } else {
      Log::Warning("'" + o->name() + "' has more than one Rigidbody; only the first one moves it");
    }
  }
}

void PhysicsWorld::Leave(Component* c, PhysicsBody*& slot) {
  PhysicsBody* body = slot;
  if (!body) return;
  slot = nullptr;
  if (body->rigidbody == c) body->rigidbody = nullptr;
  body->dirty = true;
  if (--body->members > 0) return;
  // Nothing of the object is left in the world.
  RemoveParts(*body);
  for (auto& b : bodies_) {
    if (b.get() == body) {
      b.reset();
      needsCompaction_ = true;
      break;
    }
  }
}

void PhysicsWorld::MarkDirty(PhysicsBody* body) {
  if (body) body->dirty = true;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::Disturb(const btCollisionObject& obj) {
  btVector3 lo, hi;
  obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
  disturbed_.push_back({ToGlm(lo), ToGlm(hi)});
}

void PhysicsWorld::WakeDisturbed() {
  if (disturbed_.empty()) return;
  // Bullet wakes a sleeping body for moving neighbours only; a static one
  // that appears, moves or goes beside it must wake it too, or the body would
  // neither fall, nor be pushed, nor meet a trigger.
  for (auto& b : bodies_) {
    btRigidBody* m = b && b->Dynamic() && !b->sleepRequested ? b->Motion() : nullptr;
    if (!m || m->getActivationState() != ISLAND_SLEEPING) continue;
    btVector3 lo, hi;
    m->getCollisionShape()->getAabb(m->getWorldTransform(), lo, hi);
    for (const auto& [dlo, dhi] : disturbed_) {
      if (TestAabbAgainstAabb2(lo, hi, ToBt(dlo), ToBt(dhi))) {
        WakeBody(m);
        break;
      }
    }
  }
  disturbed_.clear();
}

void PhysicsWorld::RemoveParts(PhysicsBody& body) {
  for (PhysicsPart* p : {body.solid.get(), body.trigger.get()}) {
    if (!p || !p->object || !bullet_ || !p->object->getBroadphaseHandle()) continue;
    if (!body.rigidbody) Disturb(*p->object);
    bullet_->world.removeRigidBody(p->object.get());
  }
  body.solid.reset();
  body.trigger.reset();
  body.main = nullptr;
  body.follower = nullptr;
}

void PhysicsWorld::Rebuild(PhysicsBody& body) {
  GameObject* o = body.object;
  Rigidbody* rb = body.rigidbody;
  // Carry the motion of the old Bullet body over to the new one. A kinematic
  // body's velocity is only its last move; the Rigidbody keeps its own (zero
  // since it turned kinematic, or what was set since it was released).
  if (rb && body.main && body.main->object && !body.kinematic) {
    btRigidBody* old = body.main->object.get();
    rb->velocity_ = ToGlm(old->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(old->getAngularVelocity());
    rb->pendingForce_ += ToGlm(old->getTotalForce());
    rb->pendingTorque_ += ToGlm(old->getTotalTorque());
  }
  RemoveParts(body);

  std::vector<Collider*> solids, triggers;
  for (const auto& c : o->Components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->body_ == &body)
      (col->isTrigger() ? triggers : solids).push_back(col);

  const Transform& t = *o->transform();
  body.scale = t.LossyScale();
  body.kinematic = rb && rb->isKinematic_;
  const btTransform pose = PoseOf(t);

  auto makePart = [&](const std::vector<Collider*>& cols, bool trigger) {
    auto part = std::make_unique<PhysicsPart>();
    part->body = &body;
    part->trigger = trigger;
    BuildShape(*part, cols, body.scale);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, part->shape);
    info.m_startWorldTransform = pose;
    info.m_friction = FRICTION;
    info.m_restitution = 0.0f;
    part->object = std::make_unique<btRigidBody>(info);
    part->object->setUserPointer(part.get());
    int flags = part->object->getCollisionFlags();
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    part->object->setCollisionFlags(flags);
    return part;
  };
  if (!solids.empty() || (rb && triggers.empty())) body.solid = makePart(solids, false);
  if (!triggers.empty()) body.trigger = makePart(triggers, true);

  if (rb) {
    body.main = body.solid ? body.solid.get() : body.trigger.get();
    body.follower = body.solid && body.trigger ? body.trigger.get() : nullptr;
    btRigidBody* m = body.main->object.get();
    if (body.kinematic) {
      m->setCollisionFlags((m->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      ApplyRigidbody(body);  // mass first: velocities need the inverse mass and factors
      m->setLinearVelocity(ToBt(rb->velocity_) * m->getLinearFactor());
      m->setAngularVelocity(ToBt(rb->angularVelocity_) * m->getAngularFactor());
      m->applyCentralForce(ToBt(rb->pendingForce_));
      m->applyTorque(ToBt(rb->pendingTorque_));
      m->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse_));
      m->applyTorque(TorqueForAngularAcceleration(*m, ToBt(rb->pendingTorqueAcceleration_)));
      // Fast small bodies: sweep a sphere so they do not tunnel through thin
      // boxes. Not for a body that is only a trigger: the sweep would stop it.
      if (!body.main->trigger) {
        float r = body.main->minRadius * 0.5f;
        m->setCcdMotionThreshold(r);
        m->setCcdSweptSphereRadius(r);
      }
    }
    rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueAcceleration_ = rb->pendingTorqueImpulse_ =
        glm::vec3(0.0f);
    if (body.follower) {
      btRigidBody* f = body.follower->object.get();
      f->setCollisionFlags((f->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      f->setIgnoreCollisionCheck(m, true);
      m->setIgnoreCollisionCheck(f, true);
    }
  } else {
    body.main = body.follower = nullptr;
    if (!body.warnedNested) {
      for (Transform* up = t.Parent(); up; up = up->Parent()) {
        auto* owner = up->gameObject()->GetComponent<Rigidbody>();
        if (!owner || !owner->body_) continue;
        // Not merged into the parent's body: it stays behind as a static body
        // that follows by teleport and collides with its own parent.
        Log::Warning("'" + o->name() + "' has a collider under the Rigidbody of '" + up->gameObject()->name() +
                     "'; colliders join a body only on the Rigidbody's own object");
        body.warnedNested = true;
        break;
      }
    }
  }
  for (PhysicsPart* p : {body.solid.get(), body.trigger.get()})
    if (p) AddPart(body, *p);
  body.stamp = t.ChangeStamp();
  body.dirty = false;
}

void PhysicsWorld::AddPart(PhysicsBody& body, PhysicsPart& part) {
  const int layer = body.object->layer();
  const int group = static_cast<int>(1u << layer);
  // A body without colliders pairs with nothing.
  const int mask = part.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE ? 0 : static_cast<int>(matrix_[layer]);
  btRigidBody* obj = part.object.get();
  bullet_->world.addRigidBody(obj, group, mask);
  if (!body.rigidbody) Disturb(*obj);
  if (&part == body.main && body.Dynamic()) {
    obj->setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);
    obj->forceActivationState(body.sleepRequested ? ISLAND_SLEEPING
                              : sleepAtRest_      ? ACTIVE_TAG
                                                  : DISABLE_DEACTIVATION);
  } else if (&part == body.main && part.trigger) {
    // A kinematic trigger pushes nothing and wakes nothing: left where it is
    // (a stone's trigger before the stone rolls) it falls asleep like a body
    // at rest, keeping its contacts; a move by code wakes it.
    obj->setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);
    obj->forceActivationState(sleepAtRest_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  } else if (&part == body.main || &part == body.follower) {
    // Other kinematic bodies wake what they touch every step, as they move
    // it: never asleep.
    obj->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWorld::ApplyRigidbody(PhysicsBody& body) {
  Rigidbody* rb = body.rigidbody;
  if (!rb || !body.main || body.kinematic) return;
  btRigidBody* m = body.main->object.get();
  btVector3 inertia(0, 0, 0);
  if (body.main->shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
    // That of a ball of 0.5 units, so torques still turn it.
    inertia.setValue(0.1f * rb->mass_, 0.1f * rb->mass_, 0.1f * rb->mass_);
  } else {
    body.main->shape->calculateLocalInertia(rb->mass_, inertia);
  }
  m->setMassProps(rb->mass_, inertia);
  if (rb->useGravity_) {
    m->setFlags(m->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    m->setGravity(ToBt(gravity_));
  } else {
    m->setFlags(m->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m->setGravity(btVector3(0, 0, 0));
  }
  m->setDamping(0.0f, 0.0f);  // drag is applied by the world, see Rigidbody.h
  const uint32_t c = rb->constraints_;
  using namespace RigidbodyConstraints;
  m->setLinearFactor(btVector3(c & FREEZE_POSITION_X ? 0.0f : 1.0f, c & FREEZE_POSITION_Y ? 0.0f : 1.0f,
                               c & FREEZE_POSITION_Z ? 0.0f : 1.0f));
  m->setAngularFactor(btVector3(c & FREEZE_ROTATION_X ? 0.0f : 1.0f, c & FREEZE_ROTATION_Y ? 0.0f : 1.0f,
                                c & FREEZE_ROTATION_Z ? 0.0f : 1.0f));
  m->updateInertiaTensor();
  // New mass, gravity or freedom: a body asleep at rest may have to move now.
  if (!body.sleepRequested) WakeBody(m);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  SyncBeforeStep();
  WakeDisturbed();
  // Drag, where Bullet would damp: before gravity and contacts act.
  for (auto& b : bodies_) {
    if (!b || !b->Dynamic() || !b->main) continue;
    const Rigidbody* rb = b->rigidbody;
    if (rb->drag_ <= 0.0f && rb->angularDrag_ <= 0.0f) continue;
    btRigidBody* m = b->main->object.get();
    m->setLinearVelocity(m->getLinearVelocity() * (1.0f / (1.0f + rb->drag_ * dt)));
    m->setAngularVelocity(m->getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag_ * dt)));
  }
  bullet_->world.stepSimulation(dt, 0);
  ++steps_;
  WriteBack();
  CollectEvents();
  // Hooks run after the step, never inside Bullet; they cannot start another step.
  for (const Event& e : events_) Deliver(e);
  events_.clear();
}

void PhysicsWorld::SyncBeforeStep() {
  if (needsCompaction_) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
    needsCompaction_ = false;
  }
  for (auto& b : bodies_)
    if (b && b->dirty) Rebuild(*b);

  for (auto& bp : bodies_) {
    if (!bp) continue;
    PhysicsBody& b = *bp;
    const Transform& t = *b.object->transform();
    if (t.ChangeStamp() != b.stamp) {
      if (t.LossyScale() != b.scale) {
        Rebuild(b);  // new shape sizes; also takes the new pose
      } else {
        // Moved by code (itself or a parent): teleport, keeping velocity.
        const btTransform pose = PoseOf(t);
        for (PhysicsPart* p : {b.solid.get(), b.trigger.get()}) {
          if (!p || p == b.follower) continue;
          btRigidBody* obj = p->object.get();
          if (!b.rigidbody) Disturb(*obj);  // where it was
          obj->setWorldTransform(pose);
          if (p == b.main && b.kinematic) {  // the step derives its velocity from the move
            WakeBody(obj);
            continue;
          }
          obj->setInterpolationWorldTransform(pose);
          if (p == b.main) {
            b.sleepRequested = false;
            WakeBody(obj);
          } else {
            bullet_->world.updateSingleAabb(obj);
            Disturb(*obj);  // where it is now
          }
        }
        b.stamp = t.ChangeStamp();
      }
    }
    btRigidBody* m = b.Motion();
    if (!m) continue;
    if (b.hasMovePosition || b.hasMoveRotation) {
      btTransform pose = m->getWorldTransform();
      if (b.hasMovePosition) pose.setOrigin(ToBt(b.movePosition));
      if (b.hasMoveRotation) pose.setRotation(ToBt(b.moveRotation));
      m->setWorldTransform(pose);
      if (!b.kinematic) m->setInterpolationWorldTransform(pose);
      b.hasMovePosition = b.hasMoveRotation = false;
      b.movedByRequest = true;
      b.sleepRequested = false;
      WakeBody(m);
    }
    if (b.Dynamic()) {
      // A parked body that something woke sleeps again only once at rest,
      // or never when bodies at rest are kept awake.
      if (b.sleepRequested && m->getActivationState() != ISLAND_SLEEPING) b.sleepRequested = false;
      if (!sleepAtRest_ && !b.sleepRequested && m->getActivationState() != DISABLE_DEACTIVATION)
        m->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (b.follower) b.follower->object->setWorldTransform(m->getWorldTransform());
  }
}

void PhysicsWorld::WriteBack() {
  writeBack_.clear();
  for (auto& b : bodies_) {
    if (!b || !b->main || !(b->Dynamic() || b->movedByRequest)) continue;
    // Asleep, it has not moved since the pose written in the step it fell
    // asleep: leaving the transform alone keeps the bounds and matrices
    // cached below it.
    const bool asleep = b->main->object->getActivationState() == ISLAND_SLEEPING;
    if (!b->movedByRequest && asleep && b->restWritten) continue;
    b->restWritten = asleep;
    writeBack_.emplace_back(Depth(b->object->transform()), b.get());
  }
  // Parents before children, so a child's pose is not moved again by its parent's write.
  auto byDepth = [](const auto& x, const auto& y) { return x.first < y.first; };
  if (!std::is_sorted(writeBack_.begin(), writeBack_.end(), byDepth))
    std::stable_sort(writeBack_.begin(), writeBack_.end(), byDepth);
  for (auto& [depth, b] : writeBack_) {
    const btTransform& tr = b->main->object->getWorldTransform();
    Transform* t = b->object->transform();
    t->SetPositionAndRotation(ToGlm(tr.getOrigin()), ToGlm(tr.getRotation()));
    b->stamp = t->ChangeStamp();
    b->movedByRequest = false;
  }
}

// ---------------------------------------------------------------- contacts

namespace {

glm::vec3 VelocityOf(const PhysicsBody& b) {
  const btRigidBody* m = b.Motion();
  return m ? ToGlm(m->getLinearVelocity()) : glm::vec3(0.0f);
}

}  // namespace

void PhysicsWorld::CollectEvents() {
  found_.clear();
  btCollisionDispatcher& d = bullet_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    float nearest = 1e30f;
    for (int j = 0; j < points; ++j) nearest = std::min(nearest, m->getContactPoint(j).getDistance());
    if (nearest > STAY_DISTANCE) continue;
    auto* p0 = static_cast<const PhysicsPart*>(m->getBody0()->getUserPointer());
    auto* p1 = static_cast<const PhysicsPart*>(m->getBody1()->getUserPointer());
    if (!p0 || !p1 || p0->body == p1->body) continue;
    if (p0->trigger || p1->trigger) {
      if (!p0->body->rigidbody && !p1->body->rigidbody) continue;
    } else if (!p0->body->Dynamic() && !p1->body->Dynamic()) {
      continue;
    }
    const uint64_t k0 = p0->Key(), k1 = p1->Key();
    found_.push_back(k0 < k1 ? Found{k0, k1, m, false, nearest} : Found{k1, k0, m, true, nearest});
  }
  auto less = [](const auto& x, const auto& y) { return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB; };
  // The manifolds come in the dispatcher's order, which mostly stays as it
  // was from one step to the next. When the keys come in the same order as
  // last step, last step's order of sorting is taken again: std::sort's moves
  // follow from comparisons of the keys alone, so it would give the same.
  bool sameKeys = found_.size() == foundKeys_.size();
  for (size_t k = 0; sameKeys && k < found_.size(); ++k)
    sameKeys = found_[k].keyA == foundKeys_[k].first && found_[k].keyB == foundKeys_[k].second;
  if (!sameKeys) {
    foundKeys_.clear();
    foundOrder_.clear();
    for (size_t k = 0; k < found_.size(); ++k) {
      foundKeys_.emplace_back(found_[k].keyA, found_[k].keyB);
      foundOrder_.push_back(static_cast<uint32_t>(k));
    }
    std::sort(foundOrder_.begin(), foundOrder_.end(),
              [this, &less](uint32_t x, uint32_t y) { return less(found_[x], found_[y]); });
  }
  foundSorted_.clear();
  for (uint32_t k : foundOrder_) foundSorted_.push_back(found_[k]);
  found_.swap(foundSorted_);

  std::vector<Touching>& now = touchingNext_;
  now.clear();
  now.reserve(found_.size());
  size_t i = 0, j = 0;
  auto exitOf = [&](const Touching& old) {
    events_.push_back({old.trigger ? EventKind::TRIGGER_EXIT : EventKind::COLLISION_EXIT, old.a, old.b,
                       old.colliderA, old.colliderB, {}, {}, {}});
  };
  while (i < touching_.size() || j < found_.size()) {
    if (j == found_.size() || (i < touching_.size() && less(touching_[i], found_[j]))) {
      exitOf(touching_[i++]);
      continue;
    }
    // Group the manifolds of one pair.
    size_t end = j + 1;
    float nearest = found_[j].nearest;
    while (end < found_.size() && !less(found_[j], found_[end])) nearest = std::min(nearest, found_[end++].nearest);
    if (i < touching_.size() && !less(found_[j], touching_[i])) {
      now.push_back(touching_[i++]);  // still touching
      j = end;
      continue;
    }
    if (nearest > 0.0f) {  // close, but not touching yet
      j = end;
      continue;
    }
    // A new pair: enter.
    const Found& f = found_[j];
    auto* m0 = f.manifold;
    auto* pb0 = static_cast<const PhysicsPart*>(m0->getBody0()->getUserPointer());
    auto* pb1 = static_cast<const PhysicsPart*>(m0->getBody1()->getUserPointer());
    const PhysicsPart* pa = f.swapped ? pb1 : pb0;
    const PhysicsPart* pb = f.swapped ? pb0 : pb1;
    Event e{pa->trigger || pb->trigger ? EventKind::TRIGGER_ENTER : EventKind::COLLISION_ENTER,
            pa->body->object,
            pb->body->object,
            nullptr,
            nullptr,
            VelocityOf(*pa->body),
            VelocityOf(*pb->body),
            {}};
    int childA = -1, childB = -1;
    for (size_t k = j; k < end; ++k) {
      auto* m = found_[k].manifold;
      const bool swapped = found_[k].swapped;
      for (int q = 0; q < m->getNumContacts(); ++q) {
        const btManifoldPoint& pt = m->getContactPoint(q);
        if (pt.getDistance() > 0.0f) continue;
        if (childA < 0 && childB < 0) {
          childA = swapped ? pt.m_index1 : pt.m_index0;
          childB = swapped ? pt.m_index0 : pt.m_index1;
        }
        if (e.kind == EventKind::COLLISION_ENTER) {
          // Bullet's normal points from body 1 toward body 0.
          glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
          e.contacts.push_back({ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f),
                                swapped ? -normal : normal, pt.getDistance()});
        }
      }
    }
    e.colliderA = pa->ColliderAt(childA);
    e.colliderB = pb->ColliderAt(childB);
    now.push_back({f.keyA, f.keyB, e.kind == EventKind::TRIGGER_ENTER, e.a, e.b, e.colliderA, e.colliderB});
    events_.push_back(std::move(e));
    j = end;
  }
  touching_.swap(now);
}

namespace {

bool Gone(const GameObject* g) { return !g || g->IsDestroyPending(); }

// Calls `fn` on every component of `self`, re-checking both objects before
// each call: a hook may destroy or deactivate either of them.
template <class Fn>
void CallEach(const Ref<GameObject>& selfRef, const Ref<GameObject>& otherRef, Fn fn) {
  for (size_t i = 0;; ++i) {
    GameObject* self = selfRef.Get();
    GameObject* other = otherRef.Get();
    if (Gone(self) || Gone(other) || !self->activeInHierarchy()) return;
    const auto& comps = self->Components();
    if (i >= comps.size()) return;
    fn(comps[i].get(), *other);
  }
}

}  // namespace

void PhysicsWorld::Deliver(const Event& e) {
  if (Gone(e.a.Get()) || Gone(e.b.Get())) return;
  switch (e.kind) {
    case EventKind::TRIGGER_ENTER:
      CallEach(e.a, e.b, [](Component* c, GameObject& other) { c->OnTriggerEnter(other); });
      CallEach(e.b, e.a, [](Component* c, GameObject& other) { c->OnTriggerEnter(other); });
      break;
    case EventKind::TRIGGER_EXIT:
      CallEach(e.a, e.b, [](Component* c, GameObject& other) { c->OnTriggerExit(other); });
      CallEach(e.b, e.a, [](Component* c, GameObject& other) { c->OnTriggerExit(other); });
      break;
    case EventKind::COLLISION_ENTER:
    case EventKind::COLLISION_EXIT: {
      const bool enter = e.kind == EventKind::COLLISION_ENTER;
      Collision forA{nullptr, e.colliderB.Get(), e.velocityB - e.velocityA, e.contacts};
      Collision forB{nullptr, e.colliderA.Get(), e.velocityA - e.velocityB, e.contacts};
      for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
      auto call = [enter](Collision& col) {
        return [&col, enter](Component* c, GameObject& other) {
          col.gameObject = &other;
          if (enter) {
            c->OnCollisionEnter(col);
          } else {
            c->OnCollisionExit(col);
          }
        };
      };
      CallEach(e.a, e.b, call(forA));
      CallEach(e.b, e.a, call(forB));
      break;
    }
  }
}

}  // namespace sph
