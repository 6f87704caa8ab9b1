#include "frontend/GlRenderer.h"

#include <algorithm>
#include <cstddef>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlProgram.h"
#include "frontend/ShaderSource.h"

namespace sph {

bool GlRenderer::Init(bool es, std::string* error) {
  program_ = GlProgram::Build(ShaderSource::LIT_VERTEX, ShaderSource::LIT_FRAGMENT, es, error);
  if (!program_) return false;
  uModel_ = glGetUniformLocation(program_, "uModel");
  uNormalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uColour_ = glGetUniformLocation(program_, "uColour");
  uEmission_ = glGetUniformLocation(program_, "uEmission");
  uLit_ = glGetUniformLocation(program_, "uLit");
  uLightDirection_ = glGetUniformLocation(program_, "uLightDirection");
  uLightColour_ = glGetUniformLocation(program_, "uLightColour");
  uSkyAmbient_ = glGetUniformLocation(program_, "uSkyAmbient");
  uGroundAmbient_ = glGetUniformLocation(program_, "uGroundAmbient");
  uCameraPosition_ = glGetUniformLocation(program_, "uCameraPosition");
  uPattern_ = glGetUniformLocation(program_, "uPattern");
  uPatternPeriod_ = glGetUniformLocation(program_, "uPatternPeriod");
  uPatternContrast_ = glGetUniformLocation(program_, "uPatternContrast");

  for (int i = 0; i < MESH_SHAPE_COUNT; ++i) {
    const MeshData data = MeshData::Of(static_cast<MeshShape>(i));
    GpuMesh& m = meshes_[i];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    m.indexCount = static_cast<int>(data.indices.size());
  }
  glBindVertexArray(0);
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(glError) + " while uploading meshes";
    return false;
  }
  ready_ = true;
  return true;
}

GlRenderer::~GlRenderer() {
  for (GpuMesh& m : meshes_) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  if (program_) glDeleteProgram(program_);
}

void GlRenderer::DrawItem(const struct DrawItem& item, const glm::mat4& viewProjection) {
  const GpuMesh& m = meshes_[static_cast<int>(item.shape)];
  // OpenGL's perspective flips handedness (negative determinant): then the
  // meshes' counter-clockwise faces are the front. A left-handed view, or a
  // mirrored object, keeps it, and the front faces turn clockwise on screen.
  const float handedness = glm::determinant(glm::mat3(viewProjection) * glm::mat3(item.model));
  glFrontFace(handedness < 0.0f ? GL_CCW : GL_CW);
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(uColour_, 1, glm::value_ptr(item.colour));
  glUniform3fv(uEmission_, 1, glm::value_ptr(item.emission));
  glUniform1i(uLit_, item.lit ? 1 : 0);
  glUniform1i(uPattern_, item.pattern);
  glUniform1f(uPatternPeriod_, std::max(item.patternPeriod, 0.01f));
  glUniform1f(uPatternContrast_, item.patternContrast);
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::ClearWindow(glm::ivec2 window, glm::vec4 colour) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, window.x, window.y);
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Draw(const DrawList& list, glm::ivec2 viewport, glm::ivec2 origin) {
  glViewport(origin.x, origin.y, viewport.x, viewport.y);
  glEnable(GL_SCISSOR_TEST);
  glScissor(origin.x, origin.y, viewport.x, viewport.y);
  glClearColor(list.clearColour.r, list.clearColour.g, list.clearColour.b, list.clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (!ready_) return;

  glUseProgram(program_);
  const glm::mat4& viewProjection = list.camera.viewProjection;
  const glm::vec3& cameraPosition = list.camera.position;
  const glm::vec3 lightDirection = glm::normalize(list.light.direction);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uLightDirection_, 1, glm::value_ptr(lightDirection));
  glUniform3fv(uLightColour_, 1, glm::value_ptr(list.light.colour));
  glUniform3fv(uSkyAmbient_, 1, glm::value_ptr(list.light.skyAmbient));
  glUniform3fv(uGroundAmbient_, 1, glm::value_ptr(list.light.groundAmbient));
  glUniform3fv(uCameraPosition_, 1, glm::value_ptr(cameraPosition));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const struct DrawItem& item : list.opaque) DrawItem(item, viewProjection);

  // Translucent items test depth but do not write it, so overlapping shadows blend.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const struct DrawItem& item : list.translucent) DrawItem(item, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

RgbaImage GlRenderer::ReadPixels(glm::ivec2 viewport) const {
  RgbaImage image;
  image.width = viewport.x;
  image.height = viewport.y;
  const size_t row = static_cast<size_t>(viewport.x) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(viewport.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, viewport.x, viewport.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < viewport.y; ++y)
    std::copy_n(&bottomUp[row * static_cast<size_t>(viewport.y - 1 - y)], row, &image.pixels[row * static_cast<size_t>(y)]);
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the window is opaque
  return image;
}

}  // namespace sph
