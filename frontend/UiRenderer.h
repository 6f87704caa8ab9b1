#pragma once
// Draws the interface's draw list over the 3D view with OpenGL 3.3 core /
// ES 3.0: shapes are one quad each, coverage computed in the fragment shader
// (anti-aliased edges at any size), text lines are textures made once by the
// font engine and kept while they are in use. Needs a current context for
// every call, construction included.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "frontend/FontSet.h"
#include "frontend/UiDrawList.h"

namespace sph {

class UiRenderer {
 public:
  // A line's texture is freed after this many frames without being drawn.
  static constexpr uint64_t TEXT_IDLE_FRAMES = 180;

  bool Init(bool es, std::string* error);
  ~UiRenderer();

  void Draw(const UiDrawList& list, glm::ivec2 viewport);
  FontSet& fonts() { return fonts_; }
  size_t cachedTexts() const { return texts_.size(); }

 private:
  struct TextTexture {
    unsigned texture = 0;
    uint64_t lastFrame = 0;
  };
  const TextTexture* TextureFor(const UiItem& item);

  FontSet fonts_;
  bool ready_ = false;
  unsigned program_ = 0, vao_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<std::string, TextTexture> texts_;
  int uCorners_ = -1, uScreen_ = -1, uColour_ = -1, uMode_ = -1, uShape_ = -1, uSizePx_ = -1, uFill_ = -1,
      uFillAmount_ = -1, uFillOrigin_ = -1, uFillClockwise_ = -1, uTexture_ = -1, uDepth_ = -1;
};

}  // namespace sph
