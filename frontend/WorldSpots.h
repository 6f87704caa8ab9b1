#pragma once
// Particles are camera-facing round spots: each is projected to the window
// as an interface item that keeps its scene depth, so the interface
// renderer draws it depth-tested against the meshes. (Number labels are
// drawn with the meshes themselves: LabelQuads.) No GL.
#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/UiDrawList.h"

namespace sph {

class WorldSpots {
 public:
  // Appends the particles for a viewport of `viewport` pixels. Things
  // behind the camera are skipped.
  static void Project(const DrawList& list, glm::ivec2 viewport, UiDrawList& out);
};

}  // namespace sph
