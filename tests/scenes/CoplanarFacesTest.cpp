// No two solid boxes of different looks share a surface: two faces that lie
// in one plane, turned the same way and overlapping, have the same depth, so
// the depth test picks one or the other pixel by pixel and the hidden colour
// shows through in slivers that crawl as the camera moves. Checked on every
// scene's course as it is built, the finish and its stair included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/scene3d/MeshRenderer.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr float SAME_PLANE = 0.005f;  // scene units: closer than this, depth cannot tell the faces apart
constexpr float MIN_AREA = 0.01f;     // square scene units of common face that count

struct Solid {
  std::string path, look;
  glm::vec3 min, max;
};

// Boxes the renderer draws opaque whose faces lie along the world axes.
std::vector<Solid> Solids(sph::Engine& engine) {
  std::vector<Solid> out;
  for (sph::MeshRenderer* r : engine.FindObjectsOfType<sph::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || (r->mesh != sph::MeshKind::BOX && r->mesh != sph::MeshKind::CUSTOM)) continue;
    const sph::Material m = r->materials.empty() ? sph::Material{} : r->materials.front();
    if (m.color.a < 1.0f) continue;
    const glm::mat3 basis(r->transform()->LocalToWorldMatrix());
    bool aligned = true;
    for (int c = 0; c < 3; ++c) {
      const glm::vec3 axis = glm::abs(glm::normalize(basis[c]));
      aligned = aligned && std::max({axis.x, axis.y, axis.z}) > 0.9999f;
    }
    if (!aligned) continue;
    const sph::Bounds b = r->bounds();
    const glm::vec4 c = m.color;
    out.push_back({r->gameObject()->Path(),
                   std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "|" + m.mainTexture +
                       (m.numberLabel ? "#" + std::to_string(*m.numberLabel) : ""),
                   b.min(), b.max()});
  }
  return out;
}

// "A | B: +x faces at 8.00" for each pair of differently painted boxes with a common face.
std::vector<std::string> SharedFaces(const std::vector<Solid>& solids) {
  std::vector<std::string> found;
  for (size_t i = 0; i < solids.size(); ++i)
    for (size_t j = i + 1; j < solids.size(); ++j) {
      const Solid& a = solids[i];
      const Solid& b = solids[j];
      if (a.look == b.look) continue;
      for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float du = std::min(a.max[u], b.max[u]) - std::max(a.min[u], b.min[u]);
        const float dv = std::min(a.max[v], b.max[v]) - std::max(a.min[v], b.min[v]);
        if (du <= 0.0f || dv <= 0.0f || du * dv < MIN_AREA) continue;
        for (int side = 0; side < 2; ++side) {
          // The camera looks along +z from above: the ends of boxes (z faces)
          // and their undersides are not seen.
          if (axis == 2 || (axis == 1 && side == 0)) continue;
          const float pa = side ? a.max[axis] : a.min[axis], pb = side ? b.max[axis] : b.min[axis];
          if (std::abs(pa - pb) < SAME_PLANE)
            found.push_back(a.path + " | " + b.path + ": " + (side ? "+" : "-") + "xyz"[axis] + " faces at " +
                            std::to_string(pa) + " (z " + std::to_string(std::max(a.min.z, b.min.z)) + " … " +
                            std::to_string(std::min(a.max.z, b.max.z)) + ")");
        }
      }
    }
  return found;
}

TEST(CoplanarFaces, NoCourseOrFinishHasTwoLooksOnOneSurface) {
  struct Case {
    const char* scene;
    int level;
  };
  for (const Case& c : {Case{"MainScene", 2}, Case{"FollowScene", 1}, Case{"SecondScene", 1}}) {
    SCOPED_TRACE(c.scene);
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("LEVEL", c.level);
    sph::Prefs::SetInt("guide", 1);
    sph::Engine engine;
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow(c.scene);
    engine.RunFrames(3, 1.0 / 60.0);
    const std::vector<Solid> solids = Solids(engine);
    EXPECT_GT(solids.size(), 20u) << "the course is built";
    const std::vector<std::string> shared = SharedFaces(solids);
    EXPECT_TRUE(shared.empty()) << shared.size() << " shared, the first: " << shared.front();
    for (size_t k = 1; k < shared.size() && k < 12; ++k) ADD_FAILURE() << shared[k];
  }
}

}  // namespace
