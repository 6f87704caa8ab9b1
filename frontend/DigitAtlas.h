#pragma once
// The glyphs ball labels are made of (the ten digits and the minus sign),
// rendered by the font engine at each whole pixel size a label takes and
// kept in one coverage texture, so every label of a frame draws from it in
// one pass, one texel to a pixel as the interface draws its text. A size is
// rendered the first time a label needs it; when the texture is full the
// caller starts it afresh (Reset) and the sizes still in use are rendered
// again. Pure bookkeeping: the renderer uploads what `uploads()` holds.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/TextAtlas.h"
#include "platform/image/PngFile.h"

namespace sph {

class DigitAtlas {
 public:
  static constexpr std::string_view GLYPHS = "0123456789-";
  static constexpr int ATLAS_SIZE = 2048;  // texels a side (one byte each)
  // One line drawn white on transparent, coverage in alpha, top row first.
  using GlyphSource = std::function<RgbaImage(std::string_view text, int pixelSize)>;

  struct Glyph {
    glm::ivec2 origin{0};  // atlas texel of the inked part's top-left corner
    glm::ivec2 extent{0};  // inked texels; zero for a glyph without ink
    glm::ivec2 ink{0};     // the inked part's top-left within the glyph's line box
    int advance = 0;       // pixels from this glyph's line box to the next one's
  };
  struct Face {
    int pixelSize = 0;
    int lineHeight = 0;  // pixels: the line box's height
    std::array<Glyph, GLYPHS.size()> glyphs{};
  };
  // Coverage for the texture: `extent` texels (a clear border included)
  // at `origin`, rows top first.
  struct Upload {
    glm::ivec2 origin{0}, extent{0};
    std::vector<uint8_t> coverage;
  };
  // One glyph of a laid-out value: its inked part in pixels (y up) and where
  // that part lies in the atlas.
  struct Quad {
    glm::vec2 lo{0.0f};    // lower-left pixel
    glm::vec2 size{0.0f};  // pixels, equal to the atlas extent
    glm::ivec2 atlas{0};   // texel of the part's top-left corner
  };

  explicit DigitAtlas(GlyphSource source, int size = ATLAS_SIZE) : source_(std::move(source)), packer_(size) {}
  int size() const { return packer_.size(); }

  // The glyphs at `pixelSize`, rendered and placed the first time; null
  // when they no longer fit (Reset and ask again) or the font renders none.
  const Face* At(int pixelSize);
  void Reset();
  uint64_t resets() const { return packer_.resets(); }
  size_t faces() const { return faces_.size(); }
  // What was placed since the renderer last took it.
  std::vector<Upload>& uploads() { return uploads_; }

  // Appends the quads of `value` written out in `face`, in reading order,
  // its line box centred on `centre` and put on whole pixels.
  static void Layout(int value, const Face& face, glm::vec2 centre, std::vector<Quad>& out);

 private:
  GlyphSource source_;
  TextAtlas packer_;
  std::unordered_map<int, Face> faces_;
  std::vector<Upload> uploads_;
};

}  // namespace sph
