/*
 * Replaces the separate boxes of touching road cubes with one long box per straight run. Every
 * cube's Start looks through its siblings, but only the first active one goes on: it sorts the
 * cubes into lines, cuts the lines at gaps and has MakeRunBox build each piece. The siblings must
 * therefore be in place before that first Start.
 */
#include "RoadRunCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"

namespace {

struct Cube {
  sph::Transform* t;
  glm::vec3 pos;
  glm::quat rot;
  float along;  // position along the heading
};

bool SameLine(const Cube& a, const Cube& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The limit lets
  // headings differ by about half a degree.
  if (std::abs(glm::dot(a.rot, b.rot)) < 0.99999f) return false;
  glm::vec3 fwd = a.rot * glm::vec3(0, 0, 1);
  glm::vec3 d = b.pos - a.pos;
  glm::vec3 off = d - fwd * glm::dot(d, fwd);
  return glm::length(off) < 0.01f;
}

void MakeRunBox(const std::vector<Cube>& run) {
  sph::Transform* first = run.front().t;
  glm::vec3 fwd = run.front().rot * glm::vec3(0, 0, 1);
  // The run must be sorted and not empty. Three cubes at 0, 14.75 and 29.5 reach from -7.375 to
  // 36.875: a box 44.25 long, centred at 14.75.
  float from = run.front().along - RoadRunCollider::CUBE_LENGTH / 2;
  float to = run.back().along + RoadRunCollider::CUBE_LENGTH / 2;
  glm::vec3 centre = run.front().pos + fwd * ((from + to) / 2 - run.front().along);
  sph::GameObject* box = sph::CreateObject("RoadRun", first);
  glm::vec3 ls = first->LossyScale();
  // Cancels the cube's scale, so the box size below counts in scene units; a cube scaled by 32
  // gives 1/32.
  box->transform()->SetLocalScale(glm::vec3(1.0f / ls.x, 1.0f / ls.y, 1.0f / ls.z));
  box->transform()->SetLocalPosition(first->InverseTransformPoint(centre));
  box->AddComponent<sph::BoxCollider>()->SetSize(
      {RoadRunCollider::CUBE_WIDTH, RoadRunCollider::CUBE_HEIGHT, to - from});
}

}  // namespace

void RoadRunCollider::Start() {
  sph::Transform* parent = transform()->Parent();
  std::vector<Cube> cubes;
  if (!parent) {
    cubes.push_back({transform(), transform()->Position(), transform()->Rotation(), 0.0f});
    MakeRunBox(cubes);
    return;
  }
  for (sph::Transform* c : parent->Children()) {
    auto* r = c->gameObject()->GetComponent<RoadRunCollider>();
    if (!r || !c->gameObject()->activeInHierarchy()) continue;
    if (cubes.empty() && r != this) return;  // the group's first cube does the work
    cubes.push_back({c, c->Position(), c->Rotation(), 0.0f});
  }
  // Group into lines, then cut each line where neighbours do not touch.
  std::vector<bool> used(cubes.size(), false);
  for (size_t i = 0; i < cubes.size(); ++i) {
    if (used[i]) continue;
    std::vector<Cube> line;
    glm::vec3 fwd = cubes[i].rot * glm::vec3(0, 0, 1);
    for (size_t j = i; j < cubes.size(); ++j) {
      if (used[j] || !SameLine(cubes[i], cubes[j])) continue;
      used[j] = true;
      Cube c = cubes[j];
      c.along = glm::dot(c.pos - cubes[i].pos, fwd);
      line.push_back(c);
    }
    // Siblings may come in any order, and those behind cube i have a negative distance; the gap
    // test below needs neighbours side by side.
    std::stable_sort(line.begin(), line.end(), [](const Cube& a, const Cube& b) { return a.along < b.along; });
    std::vector<Cube> run;
    for (const Cube& c : line) {
      if (!run.empty() && c.along - run.back().along > CUBE_LENGTH + JOIN_TOLERANCE) {
        MakeRunBox(run);
        run.clear();
      }
      run.push_back(c);
    }
    if (!run.empty()) MakeRunBox(run);
  }
}
