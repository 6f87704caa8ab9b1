#include "frontend/SceneWalk.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/BallPalette.h"
#include "platform/Engine.h"

namespace sph {
namespace {

glm::mat4 Trs(glm::vec3 position, glm::vec3 scale, float yawDegrees = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

// A dark translucent disc just above the ground under a ball of `diameter`.
void AddContactShadow(DrawList& out, glm::vec3 groundPoint, float diameter) {
  out.Add({MeshShape::DISC, Trs(groundPoint + glm::vec3(0, 0.01f, 0), glm::vec3(diameter * 1.1f, 1, diameter * 1.1f)),
           {0.0f, 0.0f, 0.0f, 0.35f}, false});
}

}  // namespace

void SceneWalk::Collect(Engine& engine, float aspect, DrawList& out) {
  DemoScene(static_cast<float>(engine.Clock().time), aspect, out);
}

void SceneWalk::DemoScene(float seconds, float aspect, DrawList& out) {
  out.Clear();
  out.camera.view = glm::lookAt(glm::vec3(0.0f, 5.5f, -7.0f), glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0, 1, 0));
  out.camera.projection = glm::perspective(glm::radians(60.0f), aspect > 0.0f ? aspect : 1.0f, 0.1f, 200.0f);

  // Ground and a road of cubes running forward.
  out.Add({MeshShape::PLANE, Trs({0, -0.02f, 40}, {12, 1, 12}), {0.36f, 0.62f, 0.38f, 1.0f}});
  for (int i = 0; i < 24; ++i) {
    const glm::vec4 stripe = i % 2 ? glm::vec4(0.82f, 0.8f, 0.78f, 1.0f) : glm::vec4(0.7f, 0.68f, 0.66f, 1.0f);
    out.Add({MeshShape::BOX, Trs({0, -0.25f, -4.0f + 4.0f * i}, {4, 0.5f, 4}), stripe});
  }
  // Pipes at the road's sides, a stone to show the cylinder and the box lit from several sides.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 6; ++i)
      out.Add({MeshShape::CYLINDER, Trs({side * 2.6f, 0.6f, 2.0f + 8.0f * i}, {0.5f, 0.6f, 0.5f}),
               {0.55f, 0.57f, 0.62f, 1.0f}});
  out.Add({MeshShape::BOX, Trs({1.2f, 0.4f, 9.0f}, {0.8f, 0.8f, 0.8f}, 30.0f + 40.0f * seconds),
           {0.5f, 0.45f, 0.42f, 1.0f}});

  // The player's ball near the camera, bouncing softly, and the other values ahead.
  const float bounce = 0.15f * std::abs(std::sin(seconds * 3.0f));
  out.Add({MeshShape::SPHERE, Trs({0, 0.5f + bounce, 0}, glm::vec3(1.0f)), BallPalette::ColourFor(2)});
  AddContactShadow(out, {0, 0, 0}, 1.0f);
  for (int k = 1; k < BallPalette::COLOUR_COUNT; ++k) {
    const float diameter = 0.6f + 0.05f * k;
    const float x = (k % 2 ? -1.0f : 1.0f) * (0.8f + 0.1f * (k % 3));
    const glm::vec3 ground{x, 0.0f, 3.0f + 2.2f * k};
    out.Add({MeshShape::SPHERE, Trs(ground + glm::vec3(0, diameter * 0.5f, 0), glm::vec3(diameter)),
             BallPalette::ColourFor(2LL << k)});
    AddContactShadow(out, ground, diameter);
  }
}

}  // namespace sph
