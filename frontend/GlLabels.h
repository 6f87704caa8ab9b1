#pragma once
// The number labels' pass of the 3D view: every digit of every label is one
// instance of a single quad, read from one digit atlas (DigitAtlas), all in
// one instanced draw over the meshes, depth-tested without writing depth.
// OpenGL 3.3 core / ES 3.0; needs a current context for every call.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/DigitAtlas.h"
#include "frontend/DrawList.h"
#include "frontend/LabelQuads.h"

namespace sph {

class GlLabels {
 public:
  bool Init(bool es, std::string* error);
  ~GlLabels();

  // The font the digits are rendered with; until it is given no label is drawn.
  void SetGlyphSource(DigitAtlas::GlyphSource source);
  // Draws `list`'s labels into the current `viewport`-sized viewport.
  // Leaves blending on, depth writes off and face culling off.
  void Draw(const DrawList& list, glm::ivec2 viewport);

  int drawnQuads() const { return drawn_; }  // in the last Draw
  const DigitAtlas* atlas() const { return atlas_.get(); }

 private:
  struct Instance {
    float rect[4];   // lower-left pixel, size
    float atlas[4];  // top-left texel, extent
    float colour[4];
    float depthDrop[2];
  };
  unsigned program_ = 0, vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0, texture_ = 0;
  int uViewport_ = -1, uAtlas_ = -1, uShade_ = -1;
  std::unique_ptr<DigitAtlas> atlas_;
  std::vector<LabelQuad> quads_;
  std::vector<Instance> instances_;
  int drawn_ = 0;
};

}  // namespace sph
