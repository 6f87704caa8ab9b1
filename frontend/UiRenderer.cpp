#include "frontend/UiRenderer.h"

#include <algorithm>
#include <cmath>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "frontend/GlProgram.h"
#include "frontend/ShaderSource.h"

namespace sph {

bool UiRenderer::Init(bool es, std::string* error) {
  program_ = GlProgram::Build(ShaderSource::UI_VERTEX, ShaderSource::UI_FRAGMENT, es, error);
  if (!program_) return false;
  uCorners_ = glGetUniformLocation(program_, "uCorners");
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uColour_ = glGetUniformLocation(program_, "uColour");
  uMode_ = glGetUniformLocation(program_, "uMode");
  uShape_ = glGetUniformLocation(program_, "uShape");
  uSizePx_ = glGetUniformLocation(program_, "uSizePx");
  uFill_ = glGetUniformLocation(program_, "uFill");
  uFillAmount_ = glGetUniformLocation(program_, "uFillAmount");
  uFillOrigin_ = glGetUniformLocation(program_, "uFillOrigin");
  uFillClockwise_ = glGetUniformLocation(program_, "uFillClockwise");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  uDepth_ = glGetUniformLocation(program_, "uDepth");
  glGenVertexArrays(1, &vao_);  // core profiles draw only with a vertex array bound
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_ && error) *error = "GL error while setting up the interface renderer";
  return ready_;
}

UiRenderer::~UiRenderer() {
  for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

const UiRenderer::TextTexture* UiRenderer::TextureFor(const UiItem& item) {
  std::string key;
  key.reserve(item.text.size() + 12);
  key += item.bold ? 'b' : '-';
  key += item.italic ? 'i' : '-';
  key += std::to_string(item.pixelSize);
  key += '|';
  key += item.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    const RgbaImage image = fonts_.Get(item.bold, item.italic).Render(item.text, item.pixelSize);
    if (image.width <= 0 || image.height <= 0) return nullptr;
    TextTexture t;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    it = texts_.emplace(std::move(key), t).first;
  }
  it->second.lastFrame = frame_;
  return &it->second;
}

void UiRenderer::Draw(const UiDrawList& list, glm::ivec2 viewport) {
  ++frame_;
  if (!ready_) return;
  glViewport(0, 0, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTexture_, 0);
  glUniform2f(uScreen_, static_cast<float>(std::max(viewport.x, 1)), static_cast<float>(std::max(viewport.y, 1)));
  bool scissor = false, depth = false;
  glDepthFunc(GL_LEQUAL);
  for (const UiItem& item : list.items) {
    if (item.depthTested != depth) {
      depth = item.depthTested;
      if (depth) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
    }
    if (item.clipped) {
      const glm::ivec2 lo = glm::ivec2(glm::floor(item.clipMin)), hi = glm::ivec2(glm::ceil(item.clipMax));
      if (hi.x <= lo.x || hi.y <= lo.y) continue;  // clipped away entirely
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    const bool text = item.kind == UiItem::Kind::TEXT;
    if (text) {
      const TextTexture* t = TextureFor(item);
      if (!t) continue;
      glBindTexture(GL_TEXTURE_2D, t->texture);
    }
    float corners[8];
    for (int i = 0; i < 4; ++i) {
      corners[2 * i] = item.corners[i].x;
      corners[2 * i + 1] = item.corners[i].y;
    }
    const glm::vec2 size = item.Size();
    glUniform2fv(uCorners_, 4, corners);
    glUniform4f(uColour_, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    glUniform1i(uMode_, text ? 1 : 0);
    glUniform1f(uDepth_, item.depthTested ? item.depth : 0.0f);
    glUniform1i(uShape_, static_cast<int>(item.shape));
    glUniform2f(uSizePx_, size.x, size.y);
    glUniform1i(uFill_, static_cast<int>(item.fill));
    glUniform1f(uFillAmount_, item.fillAmount);
    glUniform1i(uFillOrigin_, item.fillOrigin);
    glUniform1i(uFillClockwise_, item.fillClockwise ? 1 : 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  // Labels that change every frame (a counting score) must not pile up textures.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastFrame > TEXT_IDLE_FRAMES) {
      glDeleteTextures(1, &it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sph
