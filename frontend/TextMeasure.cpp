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
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (initialised_) TTF_Quit();
}

TTF_Font* TextMeasure::FontAt(int pixelSize) {
  if (!initialised_) return nullptr;
  pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!font) {
    error_ = "cannot open font " + path_ + ": " + TTF_GetError();
    return nullptr;
  }
  fonts_.emplace(pixelSize, font);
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
