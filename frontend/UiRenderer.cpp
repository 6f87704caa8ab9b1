/*
 * Turns a list of interface items into batched textured or shaded quads. Init builds the shader
 * programs, the vertex layout and an empty atlas texture, and Draw and Prepare do nothing until it
 * has succeeded. Draw walks the list in order, finds or rasterizes text through SlotFor, queues
 * four vertices with Append and sends the queue out with Flush. The queue is drawn with whatever
 * program, scissor box, depth test and atlas contents are current, so a Flush has to come before a
 * change to one of them. That rule lets neighbouring items merge without changing their painting
 * order.
 */
#include "frontend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "frontend/GlProgram.h"
#include "frontend/ShaderSource.h"

namespace sph {
namespace {

// Spreads a vector over four consecutive floats, so `to` must point at an array of at least four.
void Put(float* to, glm::vec4 v) {
  to[0] = v.x;
  to[1] = v.y;
  to[2] = v.z;
  to[3] = v.w;
}

// Two items with equal keys share one atlas slot, so whatever alters the rasterized coverage
// belongs in the key. Colour, outline and shadow stay out because they travel in the vertices.
std::string KeyOf(const UiItem& item) {
  std::string key;
  key.reserve(item.text.size() + 12);
  key += item.font == UiItem::Font::ICON ? 'I' : item.bold ? 'b' : '-';
  key += item.italic ? 'i' : '-';
  key += std::to_string(item.pixelSize);
  // The separator keeps size and text apart: without it, size 2 with text "41" and size 24 with
  // text "1" would both give "--241".
  key += '|';
  key += item.text;
  return key;
}

// The part of box `a` inside box `b` (x, y, width, height); of no size when
// they do not meet.
glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
  const glm::ivec2 lo = glm::max(glm::ivec2(a), glm::ivec2(b));
  const glm::ivec2 hi = glm::min(glm::ivec2(a) + glm::ivec2(a.z, a.w), glm::ivec2(b) + glm::ivec2(b.z, b.w));
  // Boxes that miss each other give a negative difference, which is raised to zero. For example
  // {0, 0, 100, 50} and {80, 10, 100, 100} meet in {80, 10, 20, 40}.
  return {lo, glm::max(hi - lo, glm::ivec2(0))};
}

}  // namespace

bool UiRenderer::Init(bool es, std::string* error) {
  for (int path = 0; path < ShaderSource::UI_PATH_COUNT; ++path) {
    Program& p = programs_[static_cast<size_t>(path)];
    const std::string fragment = ShaderSource::UiFragment(static_cast<ShaderSource::UiPath>(path));
    p.id = GlProgram::Build(ShaderSource::UI_VERTEX, fragment.c_str(), es, error);
    // Leaving early keeps ready_ false, and the ids made so far are released by the destructor.
    if (!p.id) return false;
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The element buffer binding is stored in the bound vertex array, so Draw gets it back by
  // binding vao_. The array buffer binding is not, which is why Draw binds vbo_ again before Flush
  // fills it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const size_t offsets[] = {offsetof(Vertex, position), offsetof(Vertex, uv),     offsetof(Vertex, colour),
                            offsetof(Vertex, bottom),   offsetof(Vertex, outline), offsetof(Vertex, size),
                            offsetof(Vertex, edge),     offsetof(Vertex, fill),    offsetof(Vertex, pattern)};
  for (GLuint i = 0; i < 9; ++i) {
    glEnableVertexAttribArray(i);
    // Attribute 0 is the three-float position and the other eight are four floats each. The order
    // of `offsets` sets the attribute numbers, so it has to agree with the vertex shader's inputs.
    glVertexAttribPointer(i, i == 0 ? 3 : 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsets[i]));
  }
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // One byte of coverage per texel. No data is passed, so the contents are undefined until SlotFor
  // uploads a line together with its border.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.size(), atlas_.size(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_ && error) *error = "GL error while setting up the interface renderer";
  return ready_;
}

UiRenderer::~UiRenderer() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  for (const Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// Returns the atlas slot of a text item, rasterizing and uploading the line on first use. Null
// means there is nothing to draw: an empty image, no ink, or a line too big for the atlas. Use the
// slot before the next call, since that one may reset the atlas.
const TextAtlas::Slot* UiRenderer::SlotFor(const UiItem& item) {
  const std::string key = KeyOf(item);
  if (const TextAtlas::Slot* s = atlas_.Find(key)) return s;
  TextMeasure& face = item.font == UiItem::Font::ICON ? fonts_.icons() : fonts_.Get(item.bold, item.italic);
  const RgbaImage image = face.Render(item.text, item.pixelSize);
  if (image.width <= 0 || image.height <= 0) return nullptr;
  // Only the inked texels are kept and drawn: a line's box is mostly air
  // (line gap, side bearings), and every pixel drawn costs.
  glm::ivec2 lo(image.width, image.height), hi(-1, -1);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3]) {
        lo = glm::min(lo, glm::ivec2(x, y));
        hi = glm::max(hi, glm::ivec2(x, y));
      }
  // lo starts past the image and hi before it, so they stay crossed unless some texel had a
  // nonzero alpha.
  if (hi.x < lo.x) return nullptr;  // nothing but spaces
  const glm::ivec2 extent = hi - lo + 1, line(image.width, image.height);
  std::optional<TextAtlas::Slot> slot = atlas_.Place(key, extent, lo, line);
  if (!slot) {
    // Full: what was queued still reads the old lines, so it goes out first.
    Flush();
    atlas_.Reset();
    slot = atlas_.Place(key, extent, lo, line);
    if (!slot) return nullptr;  // bigger than the whole atlas
  }
  // The inked part and its clear border, coverage only.
  const int pad = TextAtlas::PADDING;
  const int w = extent.x + 2 * pad, h = extent.y + 2 * pad;
  // Filling with zeros first gives the line a clear border, which also overwrites texels left from
  // before a Reset. Linear filtering at the edge then doesn't pick up old ink.
  upload_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < extent.y; ++y)
    for (int x = 0; x < extent.x; ++x)
      upload_[static_cast<size_t>(y + pad) * static_cast<size_t>(w) + static_cast<size_t>(x + pad)] =
          image.pixels[(static_cast<size_t>(y + lo.y) * static_cast<size_t>(image.width) + static_cast<size_t>(x + lo.x)) * 4 + 3];
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are packed without gaps. With GL's default alignment of 4, a 13-texel row would be read
  // as 16 bytes and the line would come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, slot->origin.x - pad, slot->origin.y - pad, w, h, GL_RED, GL_UNSIGNED_BYTE,
                  upload_.data());
  return atlas_.Find(key);
}

// Queues one item as four vertices; a non-null slot makes it a text quad. The same vertex fields
// carry different data for text and for shapes, so a change here has to be matched in the shader
// of each path.
void UiRenderer::Append(const UiItem& item, const TextAtlas::Slot* slot) {
  const glm::vec2 size = item.Size();
  const bool text = slot != nullptr;
  // An outlined or shadowed line grows by the outline and the shadow's
  // offset on every side, in the atlas too.
  const glm::vec2 drop = text && item.textShadow.a > 0.0f ? item.textShadowOffset : glm::vec2(0.0f);
  // With an outline of 1.5 and a shadow offset of (1, -2) this is ceil(1.5 + 2) = 4 pixels on each
  // side.
  const float grow = text ? std::ceil(item.outlineWidth + std::max(std::abs(drop.x), std::abs(drop.y))) : 0.0f;
  glm::vec2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
  // Steps along the item's own width and height, so rotated items work too. A zero size falls back
  // to the screen axes instead of dividing by zero.
  const glm::vec2 ux = size.x > 0.0f ? (c[3] - c[0]) / size.x : glm::vec2(1, 0);
  const glm::vec2 uy = size.y > 0.0f ? (c[1] - c[0]) / size.y : glm::vec2(0, 1);
  if (text) {
    // The inked part's place in the line's box (its rows run down from the top).
    const glm::vec2 line(slot->line), scale = size / glm::max(line, glm::vec2(1.0f));
    const float x0 = static_cast<float>(slot->ink.x) * scale.x, x1 = x0 + static_cast<float>(slot->extent.x) * scale.x;
    const float y1 = (line.y - static_cast<float>(slot->ink.y)) * scale.y, y0 = y1 - static_cast<float>(slot->extent.y) * scale.y;
    const glm::vec2 o = item.corners[0];
    c[0] = o + ux * x0 + uy * y0;
    c[1] = o + ux * x0 + uy * y1;
    c[2] = o + ux * x1 + uy * y1;
    c[3] = o + ux * x1 + uy * y0;
  }
  if (grow > 0.0f) {
    c[0] += (-ux - uy) * grow;
    c[1] += (-ux + uy) * grow;
    c[2] += (ux + uy) * grow;
    c[3] += (ux - uy) * grow;
  }
  const float z = item.depthTested ? item.depth : 0.0f;
  // Strip order of the corners: lower-left, lower-right, upper-left, upper-right.
  const int corner[4] = {0, 3, 1, 2};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    Vertex v{};
    const glm::vec2 p = c[corner[i]];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = z;
    v.uv[0] = uv[i].x;
    v.uv[1] = uv[i].y;
    glm::vec4 fill(static_cast<float>(item.fill), item.fillAmount, static_cast<float>(item.fillOrigin),
                   item.fillClockwise ? 1.0f : 0.0f);
    if (text) {
      // Atlas rows run top-down: the quad's top edge is the line's first row.
      // Texels are counted from the slot's corner (the shader adds it).
      const glm::vec2 lo(slot->origin), ext(slot->extent);
      v.uv[2] = -grow + uv[i].x * (ext.x + 2.0f * grow);
      // With 12 rows of ink and a grow of 4, the top edge gets -4 and the bottom edge 16, so the
      // ink keeps its size inside the enlarged quad.
      v.uv[3] = -grow + (1.0f - uv[i].y) * (ext.y + 2.0f * grow);
      fill = glm::vec4(lo, lo + ext);
    }
    Put(v.colour, item.colour);
    // For text this field carries the shadow colour. A shape without a gradient repeats its own
    // colour, so blending from top to bottom changes nothing.
    Put(v.bottom, text ? item.textShadow : item.gradient ? item.bottomColour : item.colour);
    Put(v.outline, item.outline);
    Put(v.size, {size.x, size.y, item.cornerRadius, item.outlineWidth});
    // The last component tells text (1) from shapes (0).
    if (text) Put(v.edge, {drop.x, drop.y, 0.0f, 1.0f});
    else Put(v.edge, {item.softness, item.inset, static_cast<float>(item.shape), 0.0f});
    Put(v.fill, fill);
    Put(v.pattern, {text ? 0.0f : static_cast<float>(item.pattern), item.patternPeriod, item.patternContrast,
                    item.patternSpan});
    vertices_.push_back(v);
  }
}

void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  if (quads > indexQuads_) {
    // Indices depend on nothing but the quad count, so the buffer is kept and at least doubled
    // when it is too small: room for 100 and a need of 120 gives 200.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q)
      for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

void UiRenderer::Prepare(const UiDrawList& list) {
  if (!ready_) return;
  for (const UiItem& item : list.items)
    if (item.kind == UiItem::Kind::TEXT) SlotFor(item);
}

void UiRenderer::Draw(const UiDrawList& list, glm::ivec2 viewport, glm::ivec2 origin) {
  drawCalls_ = 0;
  if (!ready_) return;
  const bool limited = limit_.z > 0 && limit_.w > 0;
  const glm::ivec4 whole = limited ? Intersect(glm::ivec4(origin, viewport), limit_) : glm::ivec4(origin, viewport);
  if (whole.z <= 0 || whole.w <= 0) return;
  // The viewport covers the whole area even under a limit, so items keep their place and the
  // scissor box does the cutting.
  glViewport(origin.x, origin.y, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Items may be tested against the scene's depth but don't write their own, so they don't hide
  // each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  for (const Program& p : programs_) {
    glUseProgram(p.id);
    glUniform1i(p.uAtlas, 0);
    glUniform2f(p.uScreen, static_cast<float>(std::max(viewport.x, 1)), static_cast<float>(std::max(viewport.y, 1)));
  }
  int path = -1;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The items' space is the play area; scissor boxes are window pixels.
  glEnable(GL_SCISSOR_TEST);
  glm::ivec4 scissor = whole;
  glScissor(whole.x, whole.y, whole.z, whole.w);
  bool depth = false;
  for (const UiItem& item : list.items) {
    glm::ivec4 want = whole;
    if (item.clipped) {
      // Rounded outwards to keep partly covered pixels: 10.4 to 20.2 becomes 10 to 21.
      const glm::ivec2 lo = glm::ivec2(glm::floor(item.clipMin)), hi = glm::ivec2(glm::ceil(item.clipMax));
      if (hi.x <= lo.x || hi.y <= lo.y) continue;  // clipped away entirely
      want = {origin + lo, hi - lo};
      if (limited) {
        want = Intersect(want, limit_);
        if (want.z <= 0 || want.w <= 0) continue;
      }
    }
    if (item.depthTested != depth || want != scissor) {
      Flush();
      if (item.depthTested != depth) {
        depth = item.depthTested;
        if (depth) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
      }
      if (want != scissor) {
        scissor = want;
        glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
      }
    }
    const TextAtlas::Slot* slot = nullptr;
    if (item.kind == UiItem::Kind::TEXT) {
      // This may flush when the atlas is full, so it has to run before the program is switched
      // below, while the queued quads' program is still bound.
      slot = SlotFor(item);
      if (!slot) continue;
    } else if (item.shape == UiShape::NONE) {
      continue;
    }
    // A pattern outranks a partial fill, so an item with both takes the patterned path.
    const int itemPath = slot ? (item.outlineWidth > 0.0f ? ShaderSource::UI_OUTLINED_TEXT : ShaderSource::UI_TEXT)
                          : item.pattern > 0          ? ShaderSource::UI_PATTERNED_SHAPE
                          : item.fill != UiFill::NONE ? ShaderSource::UI_FILLED_SHAPE
                                                      : ShaderSource::UI_SHAPE;
    if (itemPath != path) {
      Flush();
      path = itemPath;
      glUseProgram(programs_[static_cast<size_t>(path)].id);
    }
    Append(item, slot);
    if (!batched_) Flush();
  }
  Flush();
  // Scissor, depth test and blending are left off and depth writes on. The viewport, blend and
  // depth functions, program and texture stay as set here.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace sph
