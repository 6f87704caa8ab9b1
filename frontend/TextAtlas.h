#pragma once
// Places rendered text lines and icons in one coverage texture so the whole
// interface draws from a single texture: rows ("shelves") filled left to
// right, each as tall as its first line rounded up. When a line no longer
// fits, the caller flushes what it drew and the atlas starts empty again;
// lines that are still wanted are rendered afresh. Pure bookkeeping: no GL.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace sph {

class TextAtlas {
 public:
  static constexpr int PADDING = 1;  // texels kept clear around a line so filtering does not bleed

  explicit TextAtlas(int size = 2048) : size_(size) {}
  int size() const { return size_; }

  // Only a line's inked part is kept: `ink` is where it starts within the
  // rendered line (texels from the top-left), `line` the whole line's size.
  struct Slot {
    glm::ivec2 origin{0};  // texel of the kept part's top-left corner
    glm::ivec2 extent{0};  // texels
    glm::ivec2 ink{0};
    glm::ivec2 line{0};
  };

  // The slot already holding `key`, if any.
  const Slot* Find(const std::string& key) const;
  // A free place for a line of `extent` texels; nothing when the atlas is
  // full (Reset and try again) or the line is bigger than the atlas.
  std::optional<Slot> Place(const std::string& key, glm::ivec2 extent, glm::ivec2 ink = {0, 0},
                            glm::ivec2 line = {0, 0});
  void Reset();
  size_t lines() const { return slots_.size(); }
  uint64_t resets() const { return resets_; }

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  int size_;
  std::vector<Shelf> shelves_;
  int nextY_ = 0;
  uint64_t resets_ = 0;
  std::unordered_map<std::string, Slot> slots_;
};

}  // namespace sph
