/*
 * Draws a frame's items as instanced runs. RunOf gives each item a key of mesh, winding and shader
 * path; DrawItems orders the items and walks them, Queue gathering instances while the key stays
 * the same and FlushRun uploading and drawing them when it changes. All meshes read their
 * per-instance data from one shared buffer, which each flush refills. Init has to succeed before
 * Draw does more than clear.
 */
#include "frontend/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlProgram.h"
#include "frontend/ShaderSource.h"

namespace sph {

// Tries the segment counts from few to many and returns the first whose error fits. At a radius of
// 20 pixels, 8 segments stray 20 * (1 - cos(22.5°)) = 1.52 pixels, too much, while 12 stray 0.68,
// so the result is 1. Beyond about 207 pixels even 32 segments exceed the limit, and the finest
// detail is returned all the same.
int GlRenderer::SphereDetail(float radiusPixels) {
  // A polygon of n sides strays r (1 - cos(pi / n)) from its circle.
  for (int i = 0; i < static_cast<int>(SPHERE_SEGMENTS.size()); ++i) {
    const float n = static_cast<float>(SPHERE_SEGMENTS[static_cast<size_t>(i)]);
    if (radiusPixels * (1.0f - std::cos(3.14159265f / n)) <= MAX_OUTLINE_ERROR) return i;
  }
  return static_cast<int>(SPHERE_SEGMENTS.size()) - 1;
}

// The vertex array records the index buffer binding and the source of each attribute, so FlushRun
// needs to bind only `m.vao` to get the whole setup back.
void GlRenderer::Upload(GpuMesh& m, const MeshData& data) {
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
  // The per-instance attributes all read the one instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  auto attribute = [](GLuint location, int size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offset));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix takes one location per column: the model matrix fills 2 to 5 and the normal matrix 6
  // to 8. The numbers have to agree with the inputs of LIT_VERTEX, and the offsets with the
  // column-major floats Queue copies in.
  for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) attribute(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  attribute(9, 4, offsetof(Instance, colour));
  attribute(10, 4, offsetof(Instance, emissionLit));
  attribute(11, 3, offsetof(Instance, pattern));
  m.indexCount = static_cast<int>(data.indices.size());
}

// ready_ is set as the last step, and until then Draw only clears. Whatever was created before a
// failure stays in the members, where the destructor finds it.
bool GlRenderer::Init(bool es, std::string* error) {
  for (int path = 0; path < ShaderSource::LIT_PATH_COUNT; ++path) {
    LitProgram& p = programs_[static_cast<size_t>(path)];
    p.id = GlProgram::Build(ShaderSource::LIT_VERTEX, ShaderSource::LitFragment(path).c_str(), es, error);
    if (!p.id) return false;
    p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
    p.uLightDirection = glGetUniformLocation(p.id, "uLightDirection");
    p.uLightColour = glGetUniformLocation(p.id, "uLightColour");
    p.uSkyAmbient = glGetUniformLocation(p.id, "uSkyAmbient");
    p.uGroundAmbient = glGetUniformLocation(p.id, "uGroundAmbient");
    p.uCameraPosition = glGetUniformLocation(p.id, "uCameraPosition");
  }
  // Must come before the uploads, which tie their per-instance attributes to this buffer's name.
  // Refilling the buffer later keeps those ties valid.
  glGenBuffers(1, &instanceVbo_);

  for (int i = 0; i < MESH_SHAPE_COUNT; ++i) Upload(meshes_[static_cast<size_t>(i)], MeshData::Of(static_cast<MeshShape>(i)));
  // Stops before the finest count, which the full shapes already have through their default of 32
  // segments. The 4 lower spheres land in slots 5 to 8 and the 4 lower discs in 9 to 12.
  for (size_t d = 0; d + 1 < SPHERE_SEGMENTS.size(); ++d) {
    Upload(meshes_[MESH_SHAPE_COUNT + d], MeshData::Sphere(SPHERE_SEGMENTS[d], SPHERE_SEGMENTS[d] / 2));
    Upload(meshes_[MESH_SHAPE_COUNT + LOWER_DETAILS + d], MeshData::Disc(SPHERE_SEGMENTS[d]));
  }
  glBindVertexArray(0);
  if (!labels_.Init(es, error)) return false;
  // Upload checks nothing itself; GL holds an error flag until it is read, so a failed buffer
  // allocation still shows up here.
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(glError) + " while uploading meshes";
    return false;
  }
  ready_ = true;
  return true;
}

// Names still 0 are skipped, so this also suits a renderer whose Init never ran or stopped
// half-way.
GlRenderer::~GlRenderer() {
  for (GpuMesh& m : meshes_) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  for (const LitProgram& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

GlRenderer::Run GlRenderer::RunOf(const DrawItem& item, const DrawCamera& camera, glm::vec2 viewport) const {
  Run run;
  run.mesh = static_cast<int>(item.shape);
  // OpenGL's perspective flips handedness (negative determinant): then the
  // meshes' counter-clockwise faces are the front. A left-handed view, or a
  // mirrored object, keeps it, and the front faces turn clockwise on screen.
  run.clockwise = glm::determinant(glm::mat3(camera.viewProjection) * glm::mat3(item.model)) >= 0.0f;
  // Path 0 serves unlit items. Lit ones take 1 plus their pattern, clamped so that an out-of-range
  // pattern still names an existing program.
  run.path = item.lit ? 1 + std::clamp(item.pattern, 0, ShaderSource::LIT_PATH_COUNT - 2) : 0;
  const bool round = item.shape == MeshShape::SPHERE || item.shape == MeshShape::DISC;
  if (round && batched_) {
    // Radius on screen: the shape's half-size in world units times the
    // pixels a world unit spans at its centre.
    const glm::vec3 centre(item.model[3]);
    // The longest axis counts, so a stretched sphere gets enough facets for its widest side. A
    // disc is flat along y, so that axis is left out.
    const float radius = 0.5f * std::max({glm::length(glm::vec3(item.model[0])),
                                          item.shape == MeshShape::SPHERE ? glm::length(glm::vec3(item.model[1])) : 0.0f,
                                          glm::length(glm::vec3(item.model[2]))});
    const glm::vec4 c = camera.viewProjection * glm::vec4(centre, 1.0f);
    const glm::vec4 u = camera.viewProjection * glm::vec4(centre + camera.up * radius, 1.0f);
    // Starts at the finest detail and stays there unless both points have a clearly positive w;
    // dividing by a w near zero or below it would give a meaningless size.
    int detail = LOWER_DETAILS;
    if (c.w > 1e-4f && u.w > 1e-4f) {
      // Normalised coordinates span 2 across the viewport, hence the half: a vertical offset of
      // 0.1 in a view 600 pixels high is 30 pixels.
      const float px = glm::length((glm::vec2(u) / u.w - glm::vec2(c) / c.w) * viewport * 0.5f);
      detail = SphereDetail(px);
    }
    // The finest detail keeps the shape's own mesh. A disc of detail 2 gets 5 + 4 + 2 = 11, the
    // slot Init filled with 16 segments.
    if (detail < LOWER_DETAILS)
      run.mesh = MESH_SHAPE_COUNT + (item.shape == MeshShape::DISC ? LOWER_DETAILS : 0) + detail;
  }
  return run;
}

void GlRenderer::Queue(const DrawItem& item) {
  Instance in{};
  // The inverse transpose keeps normals perpendicular to the surface when the model is scaled
  // unevenly, which the model matrix itself would not.
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
  std::copy_n(glm::value_ptr(item.model), 16, in.model);
  std::copy_n(glm::value_ptr(normal), 9, in.normal);
  std::copy_n(glm::value_ptr(item.colour), 4, in.colour);
  in.emissionLit[0] = item.emission.x;
  in.emissionLit[1] = item.emission.y;
  in.emissionLit[2] = item.emission.z;
  in.emissionLit[3] = item.lit ? 1.0f : 0.0f;
  in.pattern[0] = static_cast<float>(item.pattern);
  // A zero or negative period becomes 0.01, so the shader receives a positive one.
  in.pattern[1] = std::max(item.patternPeriod, 0.01f);
  in.pattern[2] = item.patternContrast;
  instances_.push_back(in);
}

void GlRenderer::FlushRun(const Run& run) {
  // Also covers the placeholder run DrawItems starts with, whose mesh index of -1 must not reach
  // the array.
  if (instances_.empty()) return;
  const GpuMesh& m = meshes_[static_cast<size_t>(run.mesh)];
  if (run.path != boundPath_) {
    boundPath_ = run.path;
    glUseProgram(programs_[static_cast<size_t>(run.path)].id);
  }
  glFrontFace(run.clockwise ? GL_CW : GL_CCW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Replacing the whole store lets the driver set the old one aside for draws still reading it
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(m.vao);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances_.size()));
  ++drawCalls_;
  instances_.clear();
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const DrawList& list, glm::vec2 viewport,
                           bool sortByMesh) {
  // Holds pointers into `items`, which must therefore stay unchanged until the last flush below.
  order_.clear();
  for (const DrawItem& item : items) order_.push_back({RunOf(item, list.camera, viewport), &item});
  // Opaque things may go in any order (depth sorts them out); translucent
  // ones keep theirs, back to front, and only neighbours share a draw.
  // Opaque runs go spheres first (they stand on the road) and each run near
  // to far, so the depth test turns away hidden pixels before they are shaded.
  if (sortByMesh) {
    const glm::vec3 eye = list.camera.position;
    // Puts full spheres and all lower-detail meshes, discs included, ahead of the other full
    // shapes.
    auto rank = [](int mesh) { return mesh == static_cast<int>(MeshShape::SPHERE) || mesh >= MESH_SHAPE_COUNT ? -1 : mesh; };
    // Every field of the key is compared before the distance, because only equal keys standing
    // side by side share a draw. Distance is measured to the item's origin, and ties keep the
    // list's order.
    std::stable_sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
      const int ra = rank(a.first.mesh), rb = rank(b.first.mesh);
      if (ra != rb) return ra < rb;
      if (a.first.mesh != b.first.mesh) return a.first.mesh < b.first.mesh;
      if (a.first.clockwise != b.first.clockwise) return a.first.clockwise < b.first.clockwise;
      if (a.first.path != b.first.path) return a.first.path < b.first.path;
      return glm::distance(glm::vec3(a.second->model[3]), eye) < glm::distance(glm::vec3(b.second->model[3]), eye);
    });
  }
  // No item has mesh -1, so the first one always opens a new run; the flush this causes finds
  // nothing queued.
  Run current{-1, false, 1};
  for (const auto& [run, item] : order_) {
    if (!(run == current)) {
      FlushRun(current);
      current = run;
    }
    Queue(*item);
    if (!batched_) FlushRun(current);
  }
  FlushRun(current);
}

void GlRenderer::Flush() { glFlush(); }

// The scissor box limits glClear, so it has to be off to reach the whole window. The depth part
// also needs depth writes on, as Draw leaves them.
void GlRenderer::ClearWindow(glm::ivec2 window, glm::vec4 colour) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, window.x, window.y);
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Draw(const DrawList& list, glm::ivec2 viewport, glm::ivec2 origin, glm::ivec4 clip) {
  drawCalls_ = 0;
  const bool clipped = clip.z > 0 && clip.w > 0;
  glViewport(origin.x, origin.y, viewport.x, viewport.y);
  // glClear ignores the viewport; the scissor box is what confines it to the play area or the clip
  // box.
  glEnable(GL_SCISSOR_TEST);
  if (clipped) glScissor(clip.x, clip.y, clip.z, clip.w);
  else glScissor(origin.x, origin.y, viewport.x, viewport.y);
  glClearColor(list.clearColour.r, list.clearColour.g, list.clearColour.b, list.clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // From here the viewport alone bounds the meshes. With a clip box the test stays on until the
  // end of the frame.
  if (!clipped) glDisable(GL_SCISSOR_TEST);
  if (!ready_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }

  const glm::mat4& viewProjection = list.camera.viewProjection;
  const glm::vec3& cameraPosition = list.camera.position;
  const glm::vec3 lightDirection = glm::normalize(list.light.direction);
  // Uniform values belong to a program, so each path needs its own copy of the frame's camera and
  // light.
  for (const LitProgram& p : programs_) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.uLightDirection, 1, glm::value_ptr(lightDirection));
    glUniform3fv(p.uLightColour, 1, glm::value_ptr(list.light.colour));
    glUniform3fv(p.uSkyAmbient, 1, glm::value_ptr(list.light.skyAmbient));
    glUniform3fv(p.uGroundAmbient, 1, glm::value_ptr(list.light.groundAmbient));
    glUniform3fv(p.uCameraPosition, 1, glm::value_ptr(cameraPosition));
  }
  // The loop left its last program in use, so the first flush must bind the one it needs.
  boundPath_ = -1;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  const glm::vec2 size(viewport);
  // With batching off, opaque items keep the list's order too.
  DrawItems(list.opaque, list, size, batched_);

  // Translucent items test depth but do not write it, so overlapping shadows blend.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawItems(list.translucent, list, size, false);
  labels_.Draw(list, viewport);
  if (labels_.drawnQuads() > 0) ++drawCalls_;
  // Needed before the next frame: with depth writes off, glClear would leave the old depth values
  // in place.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// Reads from the window's lower-left corner, whatever `origin` the frame was drawn at.
RgbaImage GlRenderer::ReadPixels(glm::ivec2 viewport) const {
  RgbaImage image;
  image.width = viewport.x;
  image.height = viewport.y;
  const size_t row = static_cast<size_t>(viewport.x) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(viewport.y));
  // The copy below expects rows of exactly width * 4 bytes; an alignment of 8 would pad rows of
  // odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, viewport.x, viewport.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  // GL delivers the bottom row first: at a height of 3, output row 0 copies row 2 and output row 2
  // copies row 0.
  for (int y = 0; y < viewport.y; ++y)
    std::copy_n(&bottomUp[row * static_cast<size_t>(viewport.y - 1 - y)], row, &image.pixels[row * static_cast<size_t>(y)]);
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the window is opaque
  return image;
}

}  // namespace sph
