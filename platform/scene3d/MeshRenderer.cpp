/*
 * Supplies the default local box of each mesh kind: flat kinds have no height, and CUSTOM falls
 * back to the unit cube.
 */
#include "platform/scene3d/MeshRenderer.h"

namespace sph {

Bounds MeshRenderer::DefaultLocalBounds() const {
  switch (mesh) {
    case MeshKind::PLANE:
    case MeshKind::DISC:
      return {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}};
    case MeshKind::SPHERE:
    case MeshKind::BOX:
    case MeshKind::CYLINDER:
    case MeshKind::CUSTOM:
      break;
  }
  return {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace sph
