/*
 * Draws the labels as instanced quads, one instance per glyph. Init prepares the program, the
 * vertex layout and an empty texture, while SetGlyphSource supplies the atlas; Draw does nothing
 * until both the program and the atlas exist. In Draw, LabelQuads::Build turns the labels into
 * quads and may place new glyphs in the atlas, so pending uploads go to the texture before the
 * single draw call that reads them.
 */
#include "frontend/GlLabels.h"

#include <algorithm>
#include <cstddef>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "frontend/GlProgram.h"
#include "frontend/ShaderSource.h"

namespace sph {

bool GlLabels::Init(bool es, std::string* error) {
  program_ = GlProgram::Build(ShaderSource::LABEL_VERTEX, ShaderSource::LABEL_FRAGMENT, es, error);
  if (!program_) return false;
  uViewport_ = glGetUniformLocation(program_, "uViewport");
  uAtlas_ = glGetUniformLocation(program_, "uAtlas");
  uShade_ = glGetUniformLocation(program_, "uShade");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // The quad's corners in strip order: lower-left, lower-right, upper-left, upper-right.
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Divisor 1 advances these attributes once per glyph, while location 0 advances per corner, so
  // the same four corners serve every instance. Sizes and offsets mirror Instance and must change
  // together with it.
  const auto attribute = [](GLuint location, int size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
  };
  attribute(1, 4, offsetof(Instance, rect));
  attribute(2, 4, offsetof(Instance, atlas));
  attribute(3, 4, offsetof(Instance, colour));
  attribute(4, 2, offsetof(Instance, depthDrop));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Has to equal the size given to the atlas in SetGlyphSource, because upload origins are texel
  // positions in this texture.
  const int size = DigitAtlas::ATLAS_SIZE;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Read texel by texel (texelFetch); no filtering, no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(glError) + " while setting up the labels";
    return false;
  }
  return true;
}

GlLabels::~GlLabels() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (cornerVbo_) glDeleteBuffers(1, &cornerVbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void GlLabels::SetGlyphSource(DigitAtlas::GlyphSource source) { atlas_ = std::make_unique<DigitAtlas>(std::move(source), DigitAtlas::ATLAS_SIZE); }

void GlLabels::Draw(const DrawList& list, glm::ivec2 viewport) {
  drawn_ = 0;
  if (!atlas_ || !program_ || list.labels.empty()) return;
  LabelQuads::Build(list, glm::vec2(viewport), *atlas_, quads_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (!atlas_->uploads().empty()) {
    // Coverage rows are packed bytes; under GL's default alignment of 4, a row 7 texels wide would
    // be read as 8 bytes and the glyph would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const DigitAtlas::Upload& up : atlas_->uploads())
      glTexSubImage2D(GL_TEXTURE_2D, 0, up.origin.x, up.origin.y, up.extent.x, up.extent.y, GL_RED, GL_UNSIGNED_BYTE,
                      up.coverage.data());
    atlas_->uploads().clear();
  }
  // Tested after the uploads, so newly placed glyphs reach the texture even when there is nothing
  // to draw.
  if (quads_.empty()) return;
  instances_.clear();
  for (const LabelQuad& q : quads_)
    instances_.push_back({{q.lo.x, q.lo.y, q.size.x, q.size.y},
                          {static_cast<float>(q.atlas.x), static_cast<float>(q.atlas.y), q.size.x, q.size.y},
                          {q.colour.r, q.colour.g, q.colour.b, q.colour.a},
                          {q.depth, q.drop}});
  glUseProgram(program_);
  glUniform2f(uViewport_, static_cast<float>(std::max(viewport.x, 1)), static_cast<float>(std::max(viewport.y, 1)));
  glUniform1i(uAtlas_, 0);
  glUniform1f(uShade_, LabelQuads::SHADE_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Labels are hidden by nearer surfaces but write no depth themselves, so the transparent part of
  // one quad cannot block another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Replaces the whole buffer store on each draw, so the glyph count may grow or shrink freely
  // between frames.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  drawn_ = static_cast<int>(instances_.size());
  glBindVertexArray(0);
}

}  // namespace sph
