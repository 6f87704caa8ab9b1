/*
 * Turns course data into a scene tree. Load fetches the course text and passes it to
 * ParseSecondCourse, and Build wraps the result in a prefab whose callback makes the tree. The
 * callback builds one spline from the path and shares it between the road and the placements, so
 * balls, obstacles and water given as a z and an x offset land on the curve the road follows.
 */
#include "scenes/SecondCourse.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/Spline.h"
#include "platform/scene3d/SplineComputer.h"
#include "second/SecondEnemy.h"
#include "second/SecondOther.h"
#include "scenes/TrackKit.h"

namespace {

using sph::GameObject;
using sph::MeshKind;
using D = SecondCourseData;
using namespace TrackKit;

// Left white, a value ball takes its value's colour from the one palette
// every scene shares: a 64 looks the same wherever it rolls.
constexpr glm::vec4 OTHER_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

void BuildPlacements(GameObject& root, const sph::Spline& spline, const D& course) {
  GameObject* enemies = Child(root, "EnemyList", glm::vec3(0.0f));
  for (const D::Ball& b : course.balls) {
    const Spot at = At(spline, course.path, b.z, b.x);
    // The size index counts doublings from 2: 2 gives 0, 64 gives 6 - 1 = 5, 2048 gives 10.
    // Rounding comes before the cast, which would cut a logarithm just under a whole number down
    // by one.
    const int k = static_cast<int>(std::lround(std::log2(b.value))) - 1;
    GameObject* ball = sph::Instantiate(TrackKit::RoadsideBall(b.value, sph::Layers::ENEMY, true), enemies->transform());
    ball->transform()->SetPosition(at.position + glm::vec3(0.0f, TrackKit::BallDiameter(k) / 2, 0.0f));
    ball->AddComponent<SecondEnemy>();
  }
  GameObject* others = Child(root, "OtherList", glm::vec3(0.0f));
  for (const D::Pair& p : course.pairs) {
    const int k = static_cast<int>(std::lround(std::log2(p.value))) - 1;
    const float d = TrackKit::BallDiameter(k);
    for (int i = 0; i < 2; ++i) {
      // The second ball asks the spline for its own spot instead of being shifted from the first,
      // so a pair follows a bend: z 120 gives 120 and 122.5.
      const Spot at = At(spline, course.path, p.z + D::PAIR_GAP * static_cast<float>(i), p.x);
      GameObject* ball = Child(*others, "Other" + std::to_string(p.value), at.position + glm::vec3(0.0f, d / 2, 0.0f),
                               glm::vec3(d));
      ball->SetTag(std::to_string(p.value));
      ball->SetLayer(sph::Layers::SECOND_OTHER);
      AddMesh(*ball, MeshKind::SPHERE, OTHER_COLOUR, p.value);
      ball->AddComponent<sph::SphereCollider>()->SetRadius(0.5f);
      ball->AddComponent<sph::Rigidbody>();
      // Not the object's tag set above, which is the ball's own value: this field holds the value
      // that pops up after the burst.
      ball->AddComponent<SecondOther>()->tag = std::to_string(p.popup);
    }
  }
  GameObject* obstacles = Child(root, "Obstacles", glm::vec3(0.0f));
  for (const D::Obstacle& o : course.obstacles) {
    const Spot at = At(spline, course.path, o.z, o.x);
    GameObject* ob = Child(*obstacles, o.kill ? "KillBar" : "Spikes", at.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
    ob->transform()->SetRotation(at.rotation);
    TriggerBox(*ob, {o.width, TRIGGER_HEIGHT, 1.0f}, o.kill ? "Kill" : "Obstacle");
    // Local to the trigger, whose centre is half its height above the track: going down by that
    // half and up by 0.5 stands the 1-unit-high box on the track.
    GameObject* look = Child(*ob, "Look", {0.0f, -TRIGGER_HEIGHT / 2 + 0.5f, 0.0f}, {o.width, 1.0f, 1.0f});
    AddMesh(*look, MeshKind::BOX, o.kill ? KILL_COLOUR : SPIKE_COLOUR);
  }
  GameObject* waters = Child(root, "Water", glm::vec3(0.0f));
  for (const D::Water& w : course.water) {
    const float mid = (w.left + w.right) / 2, width = w.right - w.left;
    // A pool is one straight box, turned as the track is at its middle: from 200 to 214 it sits at
    // z 207 and is 14 long.
    const Spot at = At(spline, course.path, (w.from + w.to) / 2, mid);
    GameObject* water = Child(*waters, "Pool", at.position + glm::vec3(0.0f, TRIGGER_HEIGHT / 2, 0.0f));
    water->transform()->SetRotation(at.rotation);
    TriggerBox(*water, {width, TRIGGER_HEIGHT, w.to - w.from}, "Water2");
    GameObject* look = Child(*water, "Surface", {0.0f, -TRIGGER_HEIGHT / 2 + 0.05f, 0.0f}, {width, 1.0f, w.to - w.from});
    AddMesh(*look, MeshKind::PLANE, WATER_COLOUR);
  }
}

}  // namespace

SecondCourseData SecondCourse::Load() {
  SecondCourseData course;
  std::string error;
  const std::optional<std::string> text = sph::Resources::LoadText(RESOURCE);
  if (!text) {
    error = std::string(RESOURCE) + ": missing";
  } else if (ParseSecondCourse(*text, RESOURCE, course, error)) {
    return course;
  }
  // A failed parse may have half filled the course, so that copy is dropped and the fallback
  // returned whole.
  sph::Log::Error("SecondScene: " + error + "; playing the fallback course");
  return FallbackSecondCourse();
}

sph::Prefab SecondCourse::Build(const SecondCourseData& course) {
  // Captured by copy, so the prefab does not depend on how long the caller's data lives.
  return sph::Prefab("SecondCourse", [course](GameObject& root) {
    std::vector<glm::vec3> points;
    for (const glm::vec2& p : course.path) points.emplace_back(p.x, 0.0f, p.y);
    root.AddComponent<sph::SplineComputer>(points);
    const sph::Spline spline(points, false);
    BuildRoad(root, spline, course.finish);
    BuildGround(root, course.path, course.finish);
    BuildFinish(root, course.path, course.finish);
    BuildPlacements(root, spline, course);
  });
}
