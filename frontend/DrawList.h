#pragma once
// What one frame draws, gathered from the scene without touching GL: the
// camera, the light and the meshes. The renderer draws opaque items first,
// then the translucent ones (shadows, effects) in the order listed, which the
// scene walk makes back to front.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/MeshData.h"

namespace sph {

struct DrawItem {
  MeshShape shape = MeshShape::BOX;
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  // alpha < 1 goes to the translucent list
  bool lit = true;         // false: flat colour (shadows, sky bits)
  glm::vec3 emission{0.0f};  // added after lighting
  int pattern = 0;           // RoadPatternKind painted over the colour, 0 for none
  float patternPeriod = 1.0f;
  float patternContrast = 0.0f;
  bool operator==(const DrawItem&) const = default;
};

// A value printed on a ball or cube: a camera-facing label just in front of
// the surface, its line `size` world units tall, drawn with the balls.
struct DrawLabel {
  int value = 0;
  glm::vec3 position{0.0f};
  float size = 0.5f;
  glm::vec4 colour{1.0f};
  bool operator==(const DrawLabel&) const = default;
};

// One live particle: a camera-facing round spot `size` world units across.
struct DrawParticle {
  glm::vec3 position{0.0f};
  float size = 1.0f;
  glm::vec4 colour{1.0f};
  bool operator==(const DrawParticle&) const = default;
};

struct DrawCamera {
  glm::mat4 viewProjection{1.0f};  // world to OpenGL clip space, either handedness
  glm::vec3 position{0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};  // the camera's up in world space (sizes labels and particles)
  bool operator==(const DrawCamera&) const = default;
};

struct DrawLight {
  glm::vec3 direction{-0.3f, -1.0f, 0.4f};  // the way the light travels
  glm::vec3 colour{1.0f, 0.97f, 0.9f};
  // Hemisphere ambient: faces turned up take the sky colour, down the ground colour.
  glm::vec3 skyAmbient{0.45f, 0.5f, 0.6f};
  glm::vec3 groundAmbient{0.25f, 0.22f, 0.2f};
  bool operator==(const DrawLight&) const = default;
};

struct DrawList {
  DrawCamera camera;
  DrawLight light;
  glm::vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> translucent;
  std::vector<DrawLabel> labels;
  std::vector<DrawParticle> particles;

  void Clear() {
    opaque.clear();
    translucent.clear();
    labels.clear();
    particles.clear();
  }
  void Add(const DrawItem& item) { (item.colour.a < 1.0f ? translucent : opaque).push_back(item); }
  // Equal lists draw the same pixels (every member takes part, so a field
  // added later is compared too).
  bool operator==(const DrawList&) const = default;
};

}  // namespace sph
