/*
 * Builds the generated meshes and checks their geometry, then checks how finely a sphere is cut
 * for its size on screen. One parameterised test takes a shape with its expected extents and walks
 * the vertices first, then the index triples; the sphere gets a stricter test of its own. The last
 * test needs no mesh: it maps a radius in pixels to a facet count.
 */
#include "frontend/MeshData.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace sph {
namespace {

struct ShapeCase {
  MeshShape shape;
  const char* name;
  glm::vec3 min, max;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, ClosedExtentsUnitNormalsAndOutwardWinding) {
  const ShapeCase& c = GetParam();
  const MeshData m = MeshData::Of(c.shape);
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Both seeds lie far outside the half-unit extents, so the first vertex replaces them.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_TRUE(glm::all(glm::epsilonEqual(lo, c.min, 1e-4f))) << c.name;
  EXPECT_TRUE(glm::all(glm::epsilonEqual(hi, c.max, 1e-4f))) << c.name;
  // Back faces are culled: every triangle must turn counter-clockwise toward its normals.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
    // The cross product points to the side from which a, b, d run counter-clockwise, and its
    // length is twice the triangle's area. A zero length has no direction to compare, hence the
    // ASSERT before the winding check.
    const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::length(face), 0.0f) << c.name << " degenerate triangle " << i / 3;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshShapes,
    ::testing::Values(ShapeCase{MeshShape::SPHERE, "sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{MeshShape::BOX, "box", glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{MeshShape::CYLINDER, "cylinder", glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{MeshShape::PLANE, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      ShapeCase{MeshShape::DISC, "disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshData, SphereVerticesLieOnItsSurfaceWithRadialNormals) {
  const MeshData m = MeshData::Sphere(12, 6);
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
    // The radius is 0.5, so doubling a position gives the unit radial vector: (0, 0.5, 0) must
    // carry the normal (0, 1, 0).
    EXPECT_LT(glm::distance(v.normal, 2.0f * v.position), 1e-4f);
  }
}

}  // namespace
}  // namespace sph

#include "frontend/GlRenderer.h"

namespace sph {
namespace {

// A round shape's facets: as many as keep its outline within a pixel of the
// circle, so the far balls cost few vertices and the near ones look round.
TEST(SphereDetail, FacetsFollowTheSizeOnScreen) {
  const std::pair<float, int> cases[] = {{0.0f, 8}, {5.0f, 8}, {20.0f, 12}, {40.0f, 16}, {100.0f, 24}, {500.0f, 32}};
  for (const auto& [radius, segments] : cases) {
    const int detail = GlRenderer::SphereDetail(radius);
    EXPECT_EQ(GlRenderer::SPHERE_SEGMENTS[static_cast<size_t>(detail)], segments) << radius << " px";
    // The gap between a circle and its n-sided outline is r * (1 - cos(pi / n)): 20 px with 12
    // segments gives about 0.68 px. At 500 px even 32 segments leave about 2.4 px, so that row is
    // exempt from the bound.
    if (segments < 32) {
      const float n = static_cast<float>(segments);
      EXPECT_LE(radius * (1.0f - std::cos(3.14159265f / n)), GlRenderer::MAX_OUTLINE_ERROR) << radius << " px";
    }
  }
}

}  // namespace
}  // namespace sph
