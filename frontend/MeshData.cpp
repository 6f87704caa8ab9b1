/*
 * Generates vertex and index lists for the unit shapes, with Of choosing the generator. A vertex
 * carries one normal, so positions on hard edges are repeated: a box has four corners per face,
 * and a cylinder's caps share nothing with its wall. Round shapes repeat the first vertex of a
 * turn at its end, so neighbouring indices never have to wrap.
 */
#include "frontend/MeshData.h"

#include <algorithm>
#include <cmath>

namespace sph {
namespace {

constexpr float TAU = 6.28318530717958647692f;

// Adds a flat ring of `segments` triangles around `centre`, facing `up` (+1 or -1 along y).
void AddCap(MeshData& m, float y, float radius, int segments, float up) {
  // Indices count from the vertices already present, which lets Cylinder append caps after its
  // wall.
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, up, 0.0f}});
  for (int i = 0; i <= segments; ++i) {
    const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, up, 0.0f}});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
    // Angle grows from +x toward +z, which runs clockwise seen from +y.
    if (up > 0.0f)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

}  // namespace

// Lays out rings + 1 rows of segments + 1 vertices. The defaults give 17 * 33 = 561 vertices and,
// without the empty triangles at the poles, 960 triangles.
MeshData MeshData::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float polar = TAU * 0.5f * static_cast<float>(r) / static_cast<float>(rings);  // 0 at +y
    for (int s = 0; s <= segments; ++s) {
      const float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      m.vertices.push_back({0.5f * n, n});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a and b lie on the upper row, c and d below them. With 8 segments a row holds 9 vertices,
      // so r = 1, s = 2 gives 11, 12, 20 and 21.
      const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // At the top pole a and b coincide, at the bottom pole c and d do; the triangle using both
      // would have no area and is left out.
      if (r != 0) m.indices.insert(m.indices.end(), {a, b, c});
      if (r + 1 != static_cast<uint32_t>(rings)) m.indices.insert(m.indices.end(), {b, d, c});
    }
  return m;
}

MeshData MeshData::Box() {
  MeshData m;
  // Each face: its normal and two in-plane axes with u × v = normal.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u must not be parallel to n, or the cross product would be zero: the y faces take z, the
    // others y.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);  // u × v = u × (n × u) = n
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
    m.vertices.push_back({{0.5f * n.x, -0.5f, 0.5f * n.z}, n});
    m.vertices.push_back({{0.5f * n.x, 0.5f, 0.5f * n.z}, n});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Wall vertices come in pairs, bottom then top, so segment i starts at 2 * i and its
    // right-hand pair follows directly.
    const uint32_t lo = base + 2 * i, hi = lo + 1, lo2 = lo + 2, hi2 = lo + 3;
    m.indices.insert(m.indices.end(), {lo, hi, lo2, lo2, hi, hi2});
  }
  AddCap(m, 0.5f, 0.5f, segments, 1.0f);
  AddCap(m, -0.5f, 0.5f, segments, -1.0f);
  return m;
}

MeshData MeshData::Plane() {
  MeshData m;
  const glm::vec3 up{0, 1, 0};
  m.vertices = {{{-0.5f, 0, -0.5f}, up}, {{0.5f, 0, -0.5f}, up}, {{0.5f, 0, 0.5f}, up}, {{-0.5f, 0, 0.5f}, up}};
  // The corners run clockwise seen from +y, so each triangle takes them in reverse to face up.
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

MeshData MeshData::Disc(int segments) {
  MeshData m;
  AddCap(m, 0.0f, 0.5f, std::max(segments, 3), 1.0f);
  return m;
}

MeshData MeshData::Of(MeshShape shape) {
  switch (shape) {
    case MeshShape::SPHERE: return Sphere();
    case MeshShape::BOX: return Box();
    case MeshShape::CYLINDER: return Cylinder();
    case MeshShape::PLANE: return Plane();
    case MeshShape::DISC: return Disc();
  }
  // Reached only by a value that matches none of the named shapes.
  return Box();
}

}  // namespace sph
