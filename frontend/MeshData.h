#pragma once
// Procedural meshes for the primitive shapes the scenes use. Sizes follow the
// usual primitives: sphere diameter 1, cube edge 1, cylinder diameter 1 and
// height 2 along y, plane 10 × 10 and disc diameter 1 in the xz plane facing
// +y. All are centred on the origin, counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sph {

enum class MeshShape { SPHERE, BOX, CYLINDER, PLANE, DISC };
inline constexpr int MESH_SHAPE_COUNT = 5;

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  static MeshData Sphere(int segments = 32, int rings = 16);
  static MeshData Box();
  static MeshData Cylinder(int segments = 32);
  static MeshData Plane();
  static MeshData Disc(int segments = 32);
  static MeshData Of(MeshShape shape);
};

}  // namespace sph
