/*
 * Sizes each particle by the projection's scale at its position and appends it as a circle in a
 * square box, leaving the items already in the list alone.
 */
#include "frontend/WorldSpots.h"

#include "frontend/ScreenPoint.h"

namespace sph {

void WorldSpots::Project(const DrawList& list, glm::ivec2 viewportPixels, UiDrawList& out) {
  const glm::vec2 viewport(viewportPixels);
  ScreenPoint p;
  for (const DrawParticle& particle : list.particles) {
    if (!ScreenPoint::Of(list.camera, particle.position, viewport, p)) continue;
    const float d = particle.size * p.scale;
    // Spots under half a pixel are dropped: size 0.02 at scale 20 is 0.4.
    if (d < 0.5f) continue;
    UiItem spot;
    const glm::vec2 lo = p.pixel - d * 0.5f;
    spot.corners[0] = lo;
    spot.corners[1] = lo + glm::vec2(0.0f, d);
    spot.corners[2] = lo + glm::vec2(d);
    spot.corners[3] = lo + glm::vec2(d, 0.0f);
    spot.shape = UiShape::CIRCLE;
    spot.colour = glm::clamp(particle.colour, glm::vec4(0.0f), glm::vec4(1.0f));
    spot.depthTested = true;
    spot.depth = p.depth;
    out.items.push_back(spot);
  }
}

}  // namespace sph
