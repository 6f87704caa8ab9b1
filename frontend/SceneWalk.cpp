#include "frontend/SceneWalk.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/BallPalette.h"
#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"

namespace sph {
namespace {

MeshShape ShapeOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::SPHERE: return MeshShape::SPHERE;
    case MeshKind::CYLINDER: return MeshShape::CYLINDER;
    case MeshKind::PLANE: return MeshShape::PLANE;
    case MeshKind::DISC: return MeshShape::DISC;
    case MeshKind::BOX:
    case MeshKind::CUSTOM: return MeshShape::BOX;
  }
  return MeshShape::BOX;
}

}  // namespace

void SceneWalk::Collect(Engine& engine, DrawList& out) {
  out.Clear();
  Camera* camera = Camera::main();
  if (!camera) {
    out.clearColour = {0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  out.clearColour = camera->backgroundColor;
  out.camera.viewProjection = camera->ViewProjectionMatrix();
  out.camera.position = camera->transform()->Position();

  out.light = DrawLight{};
  for (Light* light : engine.FindObjectsOfType<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    out.light.direction = light->Direction();
    out.light.colour = light->color * std::max(light->intensity, 0.0f);
    break;
  }

  struct Translucent {
    float distance;
    DrawItem item;
  };
  std::vector<Translucent> translucent;
  for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !camera->SeesLayer(r->gameObject()->layer())) continue;
    DrawItem item;
    item.shape = ShapeOf(r->mesh);
    item.model = r->transform()->LocalToWorldMatrix();
    if (r->mesh == MeshKind::CUSTOM) {
      // A scene-built mesh the front end cannot draw yet: its bounding box stands in.
      const Bounds b = r->localBounds();
      item.model = glm::scale(glm::translate(item.model, b.center), glm::max(b.size(), glm::vec3(1e-3f)));
    }
    const Material& m = r->materials.empty() ? Material{} : r->materials.front();
    item.colour = m.color;
    // A value ball or cube left white takes its value's colour.
    if (m.numberLabel && glm::vec3(m.color) == glm::vec3(1.0f))
      item.colour = glm::vec4(glm::vec3(BallPalette::ColourFor(*m.numberLabel)), m.color.a);
    item.emission = m.emission;
    if (item.colour.a < 1.0f)
      translucent.push_back({glm::distance(glm::vec3(item.model[3]), out.camera.position), item});
    else
      out.opaque.push_back(item);
  }
  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
  for (const Translucent& t : translucent) out.translucent.push_back(t.item);
}

}  // namespace sph
