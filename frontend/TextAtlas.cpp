/*
 * Packs padded rectangles into shelves and remembers them by key. Find answers from the remembered
 * slots; Place claims new room without looking for an existing key, and refuses once nothing fits
 * until Reset clears everything.
 */
#include "frontend/TextAtlas.h"

namespace sph {

const TextAtlas::Slot* TextAtlas::Find(const std::string& key) const {
  const auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : &it->second;
}

std::optional<TextAtlas::Slot> TextAtlas::Place(const std::string& key, glm::ivec2 extent, glm::ivec2 ink,
                                                glm::ivec2 line) {
  const glm::ivec2 need = extent + 2 * PADDING;
  if (extent.x <= 0 || extent.y <= 0 || need.x > size_ || need.y > size_) return std::nullopt;
  // Shelves are rounded to 8 texels so lines of nearby sizes share them.
  const int height = (need.y + 7) / 8 * 8;
  Shelf* shelf = nullptr;
  // First fit with bounded waste: a need of 18 rounds up to 24 and takes a shelf 24 or 32 high,
  // but not 40.
  for (Shelf& s : shelves_)
    if (s.height >= need.y && s.height <= height + 8 && s.x + need.x <= size_) {
      shelf = &s;
      break;
    }
  if (!shelf) {
    if (nextY_ + height > size_) return std::nullopt;
    shelves_.push_back({nextY_, height, 0});
    nextY_ += height;
    shelf = &shelves_.back();
  }
  Slot slot{{shelf->x + PADDING, shelf->y + PADDING}, extent, ink, line == glm::ivec2(0) ? extent : line};
  shelf->x += need.x;
  slots_[key] = slot;
  return slot;
}

void TextAtlas::Reset() {
  shelves_.clear();
  slots_.clear();
  nextY_ = 0;
  ++resets_;
}

}  // namespace sph
