// Where a built-in course has road: the collision boxes the ball rolls on and
// the cubes the player sees must agree with the course's gaps and holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CourseFile.h"
#include "scenes/RoadRunCollider.h"

namespace {

using sph::GameObject;

// A straight course with whole-road gaps at z 40 … 43 and 48 … 51 (a short
// piece of road between them) and a hole in the left of the road (offsets
// −8 … −1) from z 60 to 80, then a bend.
const char* COURSE = R"({"name": "Holes", "path": [[0, 0], [0, 100], [6, 160], [6, 200]],
  "gaps": [{"from": 40, "to": 43}, {"from": 48, "to": 51}, {"from": 60, "to": 80, "x": [-8, -1]}]})";

GameObject* Group(GameObject* course, const std::string& name) {
  for (sph::Transform* c : course->transform()->Children())
    if (c->gameObject()->name() == name) return c->gameObject();
  return nullptr;
}

// Whether some child of `group` covers the road point (x, z) in its own
// x/z extents, `half` giving the half size of a child in its local units.
template <class HalfOf>
bool Covered(GameObject* group, float x, float z, HalfOf half) {
  for (sph::Transform* t : group->transform()->Children()) {
    const glm::vec3 local = t->InverseTransformPoint({x, 0.0f, z});
    const glm::vec3 h = half(*t->gameObject());
    if (std::abs(local.x) <= h.x && std::abs(local.z) <= h.z) return true;
  }
  return false;
}

}  // namespace

TEST(CourseBuilderTest, RoadBoxesAndCubesLeaveTheGapsAndHolesOpen) {
  sph::Engine engine;
  sph::Log::SetEcho(false);
  CourseData data;
  std::string err;
  ASSERT_TRUE(ParseCourse(COURSE, "courses/t", data, err)) << err;
  GameObject* course = sph::Instantiate(CourseBuilder::MakeCoursePrefab(data, 9));
  ASSERT_NE(course, nullptr);
  GameObject* boxes = Group(course, "RoadCollision");
  GameObject* cubes = Group(course, "PathCube");
  ASSERT_TRUE(boxes && cubes);
  auto boxHalf = [](GameObject& o) {
    auto* b = o.GetComponent<sph::BoxCollider>();
    return b ? b->size() / 2.0f : glm::vec3(0.0f);
  };
  // A road cube at scale 32 is CUBE_WIDTH × CUBE_LENGTH; its local half size in its own units.
  auto cubeHalf = [](GameObject&) {
    return glm::vec3(RoadRunCollider::CUBE_WIDTH, 0.0f, RoadRunCollider::CUBE_LENGTH) / (2.0f * 32.0f);
  };

  struct Case {
    float x, z;
    bool road;
  };
  for (const Case& c : std::vector<Case>{
           {0, 20, true},      // plain road
           {7.5f, 20, true},   // near the edge
           {0, 41.5f, false},  // the whole-road gap
           {-6, 41.5f, false},
           {0, 45.5f, true},   // the short piece between the gaps
           {0, 49.5f, false},  // the second gap
           {0, 53, true},
           {-5, 70, false},    // inside the side hole
           {-1.5f, 70, false},
           {-0.5f, 70, true},  // the lane beside it
           {5, 70, true},
           {-5, 58, true},     // before and after the hole
           {-5, 82, true},
           {3, 130, true},     // on the bend (centreline x 3 at z 130)
           {12, 20, false},    // off the road
       }) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " z " + std::to_string(c.z));
    EXPECT_EQ(Covered(boxes, c.x, c.z, boxHalf), c.road) << "collision";
    EXPECT_EQ(Covered(cubes, c.x, c.z, cubeHalf), c.road) << "cubes";
  }
}
