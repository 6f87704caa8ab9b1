#pragma once
// A renderer that draws one mesh: a built-in primitive or a mesh the scene
// made (named by an id the front end resolves).
//
// Primitives are unit-sized and centred on the object's origin, each filling
// the cube -0.5..0.5: a sphere of diameter 1, a cube of side 1, a cylinder of
// diameter 1 and height 1 along y, and a plane and a disc of size 1 lying in
// the x-z plane, facing +y. Scale the object to size them.
#include <string>

#include "platform/scene3d/Renderer.h"

namespace sph {

enum class MeshKind { SPHERE, BOX, CYLINDER, PLANE, DISC, CUSTOM };

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshKind kind, std::string customMeshId = {})
      : mesh(kind), customMesh(std::move(customMeshId)) {}

  MeshKind mesh = MeshKind::BOX;
  std::string customMesh;  // for CUSTOM: the mesh id; give its extent with SetLocalBounds

 protected:
  Bounds DefaultLocalBounds() const override;
};

}  // namespace sph
