/*
 * Pins down the transform conventions that other code depends on: axis directions, Euler angles in
 * degrees, how poses combine through parents, and child ordering. Each test builds small
 * hierarchies under a fresh engine, then compares world and local values, with a tolerance for the
 * floating-point vectors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/Engine.h"

using namespace sph;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformFixture : ::testing::Test {
  Engine engine;
};

TEST_F(TransformFixture, AxesAndEulerConvention) {
  Transform* t = CreateObject("t")->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->Forward(), {1, 0, 0});  // yaw right
  ExpectNear(t->Right(), {0, 0, -1});
  t->SetEulerAngles({90, 0, 0});
  ExpectNear(t->Forward(), {0, -1, 0});  // pitch down
  t->SetEulerAngles({0, 0, 90});
  ExpectNear(t->Right(), {0, 1, 0});  // roll left

  // Round trip for angles away from gimbal lock, reported in [0, 360).
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 181, 5), glm::vec3(35, 0, 0), glm::vec3(0, 270, 0)}) {
    t->SetEulerAngles(e);
    // Converting to a rotation and back loses precision, hence a tolerance looser than the
    // default.
    ExpectNear(t->EulerAngles(), e, 1e-2f);
  }
}

TEST_F(TransformFixture, WorldPoseThroughTheHierarchy) {
  Transform* parent = CreateObject("p")->transform();
  Transform* child = CreateObject("c", parent)->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0, 0, 1});
  // The parent's 90 degree yaw turns local +Z into world +X and its scale doubles the length, so x
  // = 10 + 2 * 1 = 12.
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->LossyScale(), {2, 2, 2});
  child->SetPosition({10, 4, 0});
  // The world offset from the parent is (0, 4, 0); yaw leaves Y alone and dividing by scale 2
  // gives 2.
  ExpectNear(child->LocalPosition(), {0, 2, 0});
  ExpectNear(parent->InverseTransformPoint(child->Position()), child->LocalPosition());

  uint64_t before = child->ChangeStamp();
  parent->SetPosition({0, 0, 0});
  EXPECT_GT(child->ChangeStamp(), before);  // a parent move counts as a move of the child
}

TEST_F(TransformFixture, SetParentKeepsWorldOrLocalPose) {
  Transform* a = CreateObject("a")->transform();
  Transform* b = CreateObject("b")->transform();
  Transform* c = CreateObject("c")->transform();
  a->SetPosition({5, 0, 0});
  c->SetPosition({1, 2, 3});
  c->SetParent(a, true);
  ExpectNear(c->Position(), {1, 2, 3});
  // Keeping the world pose rewrites the local one: 1 - 5 = -4 on X.
  ExpectNear(c->LocalPosition(), {-4, 2, 3});
  c->SetParent(b, false);
  ExpectNear(c->LocalPosition(), {-4, 2, 3});
  // The local pose is kept this time, and b sits at the origin, so world equals local and the
  // object jumps.
  ExpectNear(c->Position(), {-4, 2, 3});
  c->SetParent(nullptr);
  EXPECT_EQ(c->Parent(), nullptr);
  a->SetParent(a);  // a cycle is refused
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TransformFixture, ChildOrderAndSiblingIndex) {
  Transform* p = CreateObject("p")->transform();
  Transform* x = CreateObject("x", p)->transform();
  Transform* y = CreateObject("y", p)->transform();
  Transform* z = CreateObject("z", p)->transform();
  EXPECT_EQ(p->GetChild(1), y);
  z->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), z);
  // The order is now z, x, y.
  EXPECT_EQ(x->GetSiblingIndex(), 1);
  // Valid indices are 0 to 2; one past the end yields null.
  EXPECT_EQ(p->GetChild(3), nullptr);
  EXPECT_EQ(p->Find("y"), y);
  EXPECT_EQ(p->Find("nope"), nullptr);
}

}  // namespace
