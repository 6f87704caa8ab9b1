#include "frontend/WorldSpots.h"

#include <algorithm>
#include <cmath>

namespace sph {
namespace {

struct Projected {
  glm::vec2 pixel;
  float depth;   // window depth -1..1 (the interface shader writes it as clip z)
  float scale;   // pixels per world unit across the view at this point
};

bool Project(const DrawCamera& camera, glm::vec3 p, glm::vec2 viewport, Projected& out) {
  const glm::vec4 c = camera.viewProjection * glm::vec4(p, 1.0f);
  if (c.w <= 1e-4f) return false;
  const glm::vec3 ndc = glm::vec3(c) / c.w;
  if (ndc.z < -1.0f || ndc.z > 1.0f) return false;
  const glm::vec4 u = camera.viewProjection * glm::vec4(p + camera.up, 1.0f);
  if (u.w <= 1e-4f) return false;
  const glm::vec2 toPixels = viewport * 0.5f;
  out.pixel = (glm::vec2(ndc) * 0.5f + 0.5f) * viewport;
  out.depth = ndc.z;
  out.scale = glm::length((glm::vec2(u) / u.w - glm::vec2(ndc)) * toPixels);
  return true;
}

void Box(UiItem& item, glm::vec2 lo, glm::vec2 size) {
  item.corners[0] = lo;
  item.corners[1] = lo + glm::vec2(0.0f, size.y);
  item.corners[2] = lo + size;
  item.corners[3] = lo + glm::vec2(size.x, 0.0f);
}

}  // namespace

void WorldSpots::Project(const DrawList& list, glm::ivec2 viewportPixels, const TextMetrics& metrics, UiDrawList& out) {
  const glm::vec2 viewport(viewportPixels);
  Projected p;
  for (const DrawParticle& particle : list.particles) {
    if (!sph::Project(list.camera, particle.position, viewport, p)) continue;
    const float d = particle.size * p.scale;
    if (d < 0.5f) continue;
    UiItem spot;
    Box(spot, p.pixel - d * 0.5f, glm::vec2(d));
    spot.shape = UiShape::CIRCLE;
    spot.colour = glm::clamp(particle.colour, glm::vec4(0.0f), glm::vec4(1.0f));
    spot.depthTested = true;
    spot.depth = p.depth;
    out.items.push_back(spot);
  }
  for (const DrawLabel& label : list.labels) {
    if (label.text.empty() || !sph::Project(list.camera, label.position, viewport, p)) continue;
    const int px = static_cast<int>(std::lround(label.height * p.scale));
    if (px < MIN_LABEL_PIXELS) continue;
    const glm::ivec2 size = metrics.measure(label.text, px);
    const glm::vec2 lo = glm::round(p.pixel - glm::vec2(size) * 0.5f);
    UiItem text;
    text.kind = UiItem::Kind::TEXT;
    text.text = label.text;
    text.pixelSize = px;
    text.bold = true;
    text.depthTested = true;
    text.depth = p.depth;
    const float drop = std::max(1.0f, std::round(static_cast<float>(px) / 16.0f));
    text.textShadow = {0.0f, 0.0f, 0.0f, 0.45f};
    text.textShadowOffset = {drop, -drop};
    Box(text, lo, glm::vec2(size));
    out.items.push_back(std::move(text));
  }
}

}  // namespace sph
