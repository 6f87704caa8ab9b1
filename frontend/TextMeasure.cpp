/*
 * Opens one font file at the pixel sizes asked for, and measures or draws single lines with it.
 * Non-empty text goes through Runs, which gives each code point to this face or a fallback;
 * Measure adds up the run widths, and Render pastes the runs' pictures into a box of that size.
 * Font handles come from FontAt, whose cache may close an older one when it opens a new size, so a
 * handle is good only for a short while.
 */
#include "frontend/TextMeasure.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "platform/Utf8.h"

namespace sph {

TextMeasure::TextMeasure(std::string fontPath, bool emboldened)
    : path_(std::move(fontPath)), emboldened_(emboldened) {
  // TTF_Init counts its callers, so several measurers can live side by side.
  initialised_ = TTF_Init() == 0;
  if (!initialised_) error_ = std::string("font engine: ") + TTF_GetError();
}

TextMeasure::~TextMeasure() {
  // Fonts have to be closed before TTF_Quit, which may shut the font library down.
  for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
  if (initialised_) TTF_Quit();
}

TTF_Font* TextMeasure::FontAt(int pixelSize) {
  if (!initialised_) return nullptr;
  // Clamped before the lookup, so 900 and 512 share one cache entry.
  pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
  ++uses_;
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    it->second.lastUse = uses_;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!font) {
    error_ = "cannot open font " + path_ + ": " + TTF_GetError();
    return nullptr;
  }
  if (emboldened_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // Reached only after a successful open, so a failed one evicts nothing. The new font is not in
  // the map yet and cannot be picked; the smallest lastUse marks the size requested longest ago.
  if (fonts_.size() >= MAX_OPEN_SIZES) {
    auto oldest = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  fonts_.emplace(pixelSize, Open{font, uses_});
  return font;
}

// Opening a font at size 16 is the test; on success that size stays cached, and FaceOf uses the
// same one.
bool TextMeasure::ok() { return FontAt(16) != nullptr; }

void TextMeasure::SetFallbacks(std::vector<TextMeasure*> faces) {
  fallbacks_ = std::move(faces);
  // The kept answers are positions in the old fallback list and would name the wrong faces in the
  // new one.
  faceOf_.clear();
}

int TextMeasure::FaceOf(uint32_t codepoint) {
  if (const auto it = faceOf_.find(codepoint); it != faceOf_.end()) return it->second;
  // Which glyphs a face has does not depend on its size: any open size tells.
  int face = -1;
  if (TTF_Font* own = FontAt(16); own && TTF_GlyphIsProvided32(own, codepoint)) face = 0;
  // Stops at the first fallback that has the glyph. The result is shifted by one because 0 means
  // this face, so fallbacks_[0] is stored as 1.
  for (size_t k = 0; face < 0 && k < fallbacks_.size(); ++k) {
    TTF_Font* other = fallbacks_[k]->FontAt(16);
    if (other && TTF_GlyphIsProvided32(other, codepoint)) face = static_cast<int>(k) + 1;
  }
  faceOf_.emplace(codepoint, face);
  return face;
}

const TextMeasure* TextMeasure::FaceFor(uint32_t codepoint) {
  const int k = FaceOf(codepoint);
  return k < 0 ? nullptr : k == 0 ? this : fallbacks_[static_cast<size_t>(k) - 1];
}

std::vector<TextMeasure::Run> TextMeasure::Runs(std::string_view text, int pixelSize) {
  std::vector<Run> runs;
  // Requested first so that it counts as recently used: FaceOf may open size 16 and close the
  // oldest entry, which with 24 sizes kept is not this one.
  TTF_Font* own = FontAt(pixelSize);
  if (!own) return runs;
  // Without fallbacks the bytes pass on undecoded as a single run; the loop below rebuilds the
  // text from decoded code points instead.
  if (fallbacks_.empty()) {
    runs.push_back({this, own, std::string(text)});
    return runs;
  }
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = Utf8::Next(text, i);
    const int k = FaceOf(cp);
    // Both 0 and -1 choose this face, so a code point nobody has joins its run and shows the
    // missing-glyph box.
    TextMeasure* face = k > 0 ? fallbacks_[static_cast<size_t>(k) - 1] : this;
    if (runs.empty() || runs.back().face != face) {
      TTF_Font* font = face == this ? own : face->FontAt(pixelSize);
      if (!font) {  // a fallback that fails at this size: the missing-glyph box
        face = this;
        font = own;
      }
      // Tested again because the switch back to this face may simply continue the previous run.
      if (runs.empty() || runs.back().face != face) runs.push_back({face, font, {}});
    }
    Utf8::Append(runs.back().text, cp);
  }
  return runs;
}

glm::ivec2 TextMeasure::Measure(std::string_view text, int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return {0, 0};
  // Answered before Runs, which would give no runs for empty text. TextLayout measures an empty
  // string to learn the line height.
  if (text.empty()) return {0, TTF_FontHeight(font)};
  const std::vector<Run> runs = Runs(text, pixelSize);
  if (runs.size() == 1 && runs[0].face == this) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, runs[0].text.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
  }
  // Several faces: side by side in this face's line box, as Render draws them.
  int width = 0;
  for (const Run& run : runs) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return {0, 0};
    width += w;
  }
  // The height is this face's alone, even when a fallback's glyphs are taller.
  return {width, TTF_FontHeight(font)};
}

int TextMeasure::LineHeight(int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace sph

namespace sph {

namespace {

// One run drawn white on transparent by the font engine, R, G, B, A in memory.
RgbaImage RenderRun(TTF_Font* font, const std::string& text) {
  RgbaImage image;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return image;
  // One known byte order whatever the font engine chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows in the surface are pitch bytes apart, which can be more than width * 4, so each is
    // copied separately into the tightly packed image.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    std::copy_n(row, static_cast<size_t>(rgba->w) * 4, &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace

RgbaImage TextMeasure::Render(std::string_view text, int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font || text.empty()) return {};
  const std::vector<Run> runs = Runs(text, pixelSize);
  if (runs.size() == 1 && runs[0].face == this) return RenderRun(font, runs[0].text);
  // Runs side by side, each as wide as it measures, their baselines on this
  // face's; what reaches past this face's line box is cut off.
  const glm::ivec2 size = Measure(text, pixelSize);
  RgbaImage image;
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  image.pixels.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4, 0);
  int x = 0;
  for (const Run& run : runs) {
    const RgbaImage part = RenderRun(run.font, run.text);
    int w = 0, h = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    // Lines up the baselines: with an ascent of 15 here and 18 in the run, dy is -3 and the run's
    // top three rows are dropped.
    const int dy = TTF_FontAscent(font) - TTF_FontAscent(run.font);
    for (int py = 0; py < part.height; ++py) {
      const int y = py + dy;
      if (y < 0 || y >= image.height) continue;
      for (int px = 0; px < part.width && x + px < image.width; ++px) {
        const uint8_t* from = &part.pixels[(static_cast<size_t>(py) * static_cast<size_t>(part.width) + static_cast<size_t>(px)) * 4];
        uint8_t* to = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x + px)) * 4];
        // A picture can be wider than its run measures and overlap the next one. Keeping the more
        // opaque texel stops the clear edge of a later run from erasing ink already drawn.
        if (from[3] > to[3]) std::copy_n(from, 4, to);
      }
    }
    // Advances by the measured width, not the picture's, so the runs end where Measure said the
    // line does.
    x += w;
  }
  return image;
}

TextMetrics TextMeasure::Metrics() {
  return {[this](std::string_view line, int px) { return Measure(line, px); },
          [this](int px) { return LineHeight(px); }};
}

}  // namespace sph
