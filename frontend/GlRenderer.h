#pragma once
// Draws a DrawList with OpenGL 3.3 core / OpenGL ES 3.0 (only calls both
// have). Renderers that share a mesh go out as one instanced draw (per
// instance: model and normal matrices, colour, emission, pattern), and a
// sphere or disc gets as many facets as its size on screen needs (its
// outline stays within a pixel of round: vertices, not pixels, are what a
// software renderer spends most on here). Needs a current context for every
// call, construction included.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "frontend/GlLabels.h"
#include "frontend/ShaderSource.h"
#include "platform/image/PngFile.h"

namespace sph {

class GlRenderer {
 public:
  // Sphere and disc meshes by detail: segments around (a sphere's rings are half as many).
  static constexpr std::array<int, 5> SPHERE_SEGMENTS{8, 12, 16, 24, 32};
  static constexpr int LOWER_DETAILS = static_cast<int>(SPHERE_SEGMENTS.size()) - 1;
  // Pixels an outline may stray from the true circle. An outline drawn
  // without anti-aliasing already moves in whole pixels.
  static constexpr float MAX_OUTLINE_ERROR = 1.0f;
  // The detail a sphere or disc of `radiusPixels` on screen needs (index into SPHERE_SEGMENTS).
  static int SphereDetail(float radiusPixels);

  // Compiles the shaders and uploads the meshes; false with the reason in
  // `error` when the context cannot do it.
  bool Init(bool es, std::string* error);
  ~GlRenderer();

  // Clears and draws the `viewport`-sized area whose lower-left corner is
  // the window pixel `origin` (the play area). A `clip` box (x, y, width,
  // height, window pixels) of some size keeps clearing and drawing within it.
  void Draw(const DrawList& list, glm::ivec2 viewport, glm::ivec2 origin = {0, 0}, glm::ivec4 clip = glm::ivec4(0));
  // The pixels of the frame drawn last, top row first (call before presenting it).
  RgbaImage ReadPixels(glm::ivec2 viewport) const;
  // Clears the whole window to one colour (under the play area's bands).
  static void ClearWindow(glm::ivec2 window, glm::vec4 colour);
  // Hands what was drawn so far to the GL to work on while the caller goes on.
  static void Flush();

  // Off: one draw per renderer, every sphere at full detail, as the scene
  // used to be drawn (kept to measure against).
  void SetBatched(bool on) { batched_ = on; }
  int drawCalls() const { return drawCalls_; }  // in the last Draw
  // The number labels, drawn over the meshes with their depth.
  GlLabels& labels() { return labels_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float colour[4];
    float emissionLit[4];
    float pattern[3];
  };
  // A mesh and the way its front faces turn on screen: the key of one draw.
  struct Run {
    int mesh = 0;
    bool clockwise = false;
    int path = 1;  // of the lit fragment shader (ShaderSource::LitFragment)
    bool operator==(const Run&) const = default;
  };
  struct LitProgram {
    unsigned id = 0;
    int uViewProjection = -1, uLightDirection = -1, uLightColour = -1, uSkyAmbient = -1, uGroundAmbient = -1,
        uCameraPosition = -1;
  };
  Run RunOf(const DrawItem& item, const DrawCamera& camera, glm::vec2 viewport) const;
  void Upload(GpuMesh& m, const struct MeshData& data);
  void Queue(const DrawItem& item);
  void FlushRun(const Run& run);
  void DrawItems(const std::vector<DrawItem>& items, const DrawList& list, glm::vec2 viewport, bool sortByMesh);

  bool ready_ = false;
  bool batched_ = true;
  std::array<LitProgram, ShaderSource::LIT_PATH_COUNT> programs_{};
  int boundPath_ = -1;
  unsigned instanceVbo_ = 0;
  // MESH_SHAPE_COUNT shapes, then the spheres of lower detail, then the discs.
  std::array<GpuMesh, MESH_SHAPE_COUNT + 2 * LOWER_DETAILS> meshes_{};
  std::vector<Instance> instances_;
  GlLabels labels_;
  std::vector<std::pair<Run, const DrawItem*>> order_;
  int drawCalls_ = 0;
};

}  // namespace sph
