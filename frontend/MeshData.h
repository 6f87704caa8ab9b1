#pragma once
// Procedural meshes for the primitive shapes of the scene's mesh renderers.
// Each fills the cube -0.5..0.5 as the renderers define them: a sphere of
// diameter 1, a cube of side 1, a cylinder of diameter 1 and height 1 along y,
// a plane and a disc of size 1 in the x-z plane facing +y. Triangles wind
// counter-clockwise about their outward normal (right-hand rule on the
// coordinates; the renderer picks the front face from the view's handedness).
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
