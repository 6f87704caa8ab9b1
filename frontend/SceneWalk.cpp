#include "frontend/SceneWalk.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/image/BallPalette.h"
#include "frontend/RoadPattern.h"
#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"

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

// A surface a ball can stand on: its world bounds' top over its footprint.
struct Ground {
  glm::vec2 min, max;  // x-z footprint
  float top;
};

void AddContactShadow(const Bounds& ball, const std::vector<Ground>& grounds, DrawList& out) {
  const float r = std::max(ball.extents.x, ball.extents.z);
  if (r <= 0.0f) return;
  const float bottom = ball.center.y - ball.extents.y;
  const glm::vec2 c(ball.center.x, ball.center.z);
  const float* best = nullptr;
  for (const Ground& g : grounds)
    if (c.x >= g.min.x && c.x <= g.max.x && c.y >= g.min.y && c.y <= g.max.y && g.top <= bottom + 0.1f * r &&
        (!best || g.top > *best))
      best = &g.top;
  if (!best) return;
  const float rise = std::max(bottom - *best, 0.0f) / r;
  const float alpha = SceneWalk::SHADOW_ALPHA * (1.0f - rise / SceneWalk::SHADOW_FADE_RADII);
  if (alpha <= 0.01f) return;
  DrawItem shadow;
  shadow.shape = MeshShape::DISC;
  const float d = 2.0f * r * (1.0f + 0.15f * rise);
  shadow.model = glm::scale(glm::translate(glm::mat4(1.0f), {ball.center.x, *best + 0.01f, ball.center.z}), {d, 1.0f, d});
  shadow.colour = {0.0f, 0.0f, 0.0f, alpha};
  shadow.lit = false;
  out.translucent.push_back(shadow);
}

}  // namespace

void SceneWalk::Collect(Engine& engine, DrawList& out) {
  Camera* camera = Camera::main();
  if (!camera) {
    out.Clear();
    out.clearColour = {0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  CollectView(engine, *camera, camera->aspect(), out);
}

void SceneWalk::CollectView(Engine& engine, const Camera& view, float aspect, DrawList& out) {
  out.Clear();
  const Camera* camera = &view;
  out.clearColour = camera->backgroundColor;
  out.camera.viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
  out.camera.position = camera->transform()->Position();
  out.camera.up = camera->transform()->Up();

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
  std::vector<Ground> grounds;
  std::vector<Bounds> balls;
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
    if (!m.mainTexture.empty()) {
      const RoadPattern p = RoadPattern::For(m.mainTexture);
      item.pattern = static_cast<int>(p.kind);
      item.patternPeriod = p.period;
      item.patternContrast = p.contrast;
      if (p.colour) item.colour = glm::vec4(*p.colour, item.colour.a);
    }
    const Bounds wb = r->bounds();
    if (m.numberLabel) {
      // Just in front of the surface as the camera sees it: the bounds'
      // reach toward the camera, plus a hair so depth puts it on top.
      glm::vec3 toCamera = out.camera.position - wb.center;
      const float len = glm::length(toCamera);
      toCamera = len > 1e-5f ? toCamera / len : glm::vec3(0, 0, -1);
      const float reach = r->mesh == MeshKind::SPHERE ? wb.extents.x : glm::dot(glm::abs(toCamera), wb.extents);
      const float side = std::min({wb.extents.x, wb.extents.y, wb.extents.z}) * 2.0f;
      DrawLabel label;
      label.value = *m.numberLabel;
      label.size = side * LABEL_HEIGHT;
      if (r->mesh == MeshKind::SPHERE) {
        label.position = wb.center + toCamera * (reach * 1.02f + 0.01f);
      } else {
        // A value block is a stair step: tall, and the step in front of it
        // hides all of its face but a strip lower than a number. Its number
        // stands on its top face, halfway from the middle to the edge nearer
        // the camera, so that seen from above it reads over its own step.
        glm::vec3 flat(toCamera.x, 0.0f, toCamera.z);
        const float flatLen = glm::length(flat);
        flat = flatLen > 1e-5f ? flat / flatLen : glm::vec3(0.0f);
        const float toEdge = glm::dot(glm::abs(flat), wb.extents);
        label.position = glm::vec3(wb.center.x, wb.max().y + label.size * 0.5f + 0.01f, wb.center.z) + flat * (toEdge * 0.5f);
      }
      out.labels.push_back(label);
    }
    if (item.colour.a >= 1.0f) {
      if (r->mesh == MeshKind::SPHERE) balls.push_back(wb);
      else if (r->mesh != MeshKind::DISC) grounds.push_back({{wb.min().x, wb.min().z}, {wb.max().x, wb.max().z}, wb.max().y});
    }
    if (item.colour.a < 1.0f)
      translucent.push_back({glm::distance(glm::vec3(item.model[3]), out.camera.position), item});
    else
      out.opaque.push_back(item);
  }
  for (const Bounds& b : balls) AddContactShadow(b, grounds, out);
  // The shadows are now first in the translucent list: they lie on the
  // ground, under every other translucent thing.

  for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled() || !camera->SeesLayer(ps->gameObject()->layer())) continue;
    for (const Particle& p : ps->Particles())
      if (p.color.a > 0.0f && p.size > 0.0f) out.particles.push_back({ps->WorldPosition(p), p.size, p.color});
  }

  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
  for (const Translucent& t : translucent) out.translucent.push_back(t.item);
}

}  // namespace sph
