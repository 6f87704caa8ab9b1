#pragma once
// Number labels and particles are camera-facing: each is projected to the
// window as an interface item (a text line or a round spot) that keeps its
// scene depth, so the interface renderer draws it depth-tested against the
// meshes — a ball in front hides the label of the ball behind it. No GL.
#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/TextLayout.h"
#include "frontend/UiDrawList.h"

namespace sph {

class WorldSpots {
 public:
  static constexpr int MIN_LABEL_PIXELS = 7;  // smaller labels are unreadable; skipped

  // Appends the particles, then the labels (a soft dark copy under each),
  // for a viewport of `viewport` pixels. Things behind the camera are skipped.
  static void Project(const DrawList& list, glm::ivec2 viewport, const TextMetrics& metrics, UiDrawList& out);
};

}  // namespace sph
