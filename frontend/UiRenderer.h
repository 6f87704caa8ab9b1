#pragma once
// Draws the interface's draw list over the 3D view with OpenGL 3.3 core /
// ES 3.0. Every item is one quad in a shared vertex buffer, coverage
// computed in the fragment shader (anti-aliased edges, outlines, soft
// shadows at any size); text lines and icons are rendered once by the font
// engine into one atlas texture. Consecutive items that share the depth test,
// the clip rectangle and the shader's path (shape, filled shape, shape under
// a road pattern, text, outlined text) go out in one draw. Needs a current
// context for every call, construction included.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/FontSet.h"
#include "frontend/ShaderSource.h"
#include "frontend/TextAtlas.h"
#include "frontend/UiDrawList.h"

namespace sph {

class UiRenderer {
 public:
  bool Init(bool es, std::string* error);
  ~UiRenderer();

  // Items are in the pixels of a `viewport`-sized area whose lower-left
  // corner is the window pixel `origin` (the play area).
  void Draw(const UiDrawList& list, glm::ivec2 viewport, glm::ivec2 origin = {0, 0});
  // Puts every text line of `list` into the atlas now, ahead of the frame's
  // first draw: a software GL finishes the draws queued so far before a
  // texture they read may change, so a line uploaded between draws costs
  // the frame a wait. Draw finds them there (and renders any it does not).
  void Prepare(const UiDrawList& list);
  FontSet& fonts() { return fonts_; }
  // The CJK face of `language` first; lines drawn in the old order are
  // dropped from the atlas so they draw again in the new one.
  void SetLanguage(std::string_view language) {
    if (fonts_.SetLanguage(language)) atlas_.Reset();
  }
  // Draws touch only this box (x, y, width, height; window pixels) from now
  // on; a box of no size lifts the limit.
  void SetLimit(glm::ivec4 box) { limit_ = box; }

  // Off: one draw per item, as the interface used to be drawn (kept to
  // measure against).
  void SetBatched(bool on) { batched_ = on; }
  int drawCalls() const { return drawCalls_; }  // in the last Draw
  const TextAtlas& atlas() const { return atlas_; }

 private:
  struct Vertex {
    float position[3];
    float uv[4];
    float colour[4];
    float bottom[4];
    float outline[4];
    float size[4];
    float edge[4];
    float fill[4];
    float pattern[4];  // kind, period, contrast, span
  };
  const TextAtlas::Slot* SlotFor(const UiItem& item);
  void Append(const UiItem& item, const TextAtlas::Slot* slot);
  void Flush();

  FontSet fonts_;
  TextAtlas atlas_;
  bool ready_ = false;
  bool batched_ = true;
  // One program per item path (ShaderSource::UiPath).
  struct Program {
    unsigned id = 0;
    int uScreen = -1, uAtlas = -1;
  };
  std::array<Program, ShaderSource::UI_PATH_COUNT> programs_{};
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
  glm::ivec4 limit_{0};
  size_t indexQuads_ = 0;  // quads the index buffer covers
  std::vector<Vertex> vertices_;
  std::vector<uint8_t> upload_;
  int drawCalls_ = 0;
};

}  // namespace sph
