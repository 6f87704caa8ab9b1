#include "frontend/TextMeasure.h"

#include <algorithm>

#include <SDL_ttf.h>

namespace sph {

TextMeasure::TextMeasure(std::string fontPath) : path_(std::move(fontPath)) {
  // TTF_Init counts its callers, so several measurers can live side by side.
  initialised_ = TTF_Init() == 0;
  if (!initialised_) error_ = std::string("font engine: ") + TTF_GetError();
}

TextMeasure::~TextMeasure() {
  for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
  if (initialised_) TTF_Quit();
}

TTF_Font* TextMeasure::FontAt(int pixelSize) {
  if (!initialised_) return nullptr;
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

bool TextMeasure::ok() { return FontAt(16) != nullptr; }

glm::ivec2 TextMeasure::Measure(std::string_view text, int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return {0, 0};
  if (text.empty()) return {0, TTF_FontHeight(font)};
  const std::string line(text);  // the font engine wants a terminated string
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return {0, 0};
  return {w, h};
}

int TextMeasure::LineHeight(int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace sph

namespace sph {

RgbaImage TextMeasure::Render(std::string_view text, int pixelSize) {
  RgbaImage image;
  TTF_Font* font = FontAt(pixelSize);
  if (!font || text.empty()) return image;
  const std::string line(text);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return image;
  // One known byte order whatever the font engine chose: R, G, B, A in memory.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    std::copy_n(row, static_cast<size_t>(rgba->w) * 4, &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

TextMetrics TextMeasure::Metrics() {
  return {[this](std::string_view line, int px) { return Measure(line, px); },
          [this](int px) { return LineHeight(px); }};
}

}  // namespace sph
