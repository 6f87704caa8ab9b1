#pragma once
// Draws a DrawList with OpenGL 3.3 core / OpenGL ES 3.0 (only calls both
// have). Needs a current context for every call, construction included.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "frontend/DrawList.h"
#include "platform/image/PngFile.h"

namespace sph {

class GlRenderer {
 public:
  // Compiles the shaders and uploads the meshes; false with the reason in
  // `error` when the context cannot do it.
  bool Init(bool es, std::string* error);
  ~GlRenderer();

  void Draw(const DrawList& list, glm::ivec2 viewport);
  // The pixels of the frame drawn last, top row first (call before presenting it).
  RgbaImage ReadPixels(glm::ivec2 viewport) const;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  void DrawItem(const struct DrawItem& item, const glm::mat4& viewProjection);

  bool ready_ = false;
  unsigned program_ = 0;
  std::array<GpuMesh, MESH_SHAPE_COUNT> meshes_{};
  int uModel_ = -1, uNormalMatrix_ = -1, uViewProjection_ = -1, uColour_ = -1, uEmission_ = -1, uLit_ = -1, uLightDirection_ = -1, uLightColour_ = -1,
      uSkyAmbient_ = -1, uGroundAmbient_ = -1, uCameraPosition_ = -1, uPattern_ = -1, uPatternPeriod_ = -1,
      uPatternContrast_ = -1;
};

}  // namespace sph
