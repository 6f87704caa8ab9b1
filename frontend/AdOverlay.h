#pragma once
// What the ad network itself puts on the screen, drawn over the game: a
// full-screen card for the ad that is playing (its format, a countdown of
// the seconds left, a close button), and the banner as a strip at its edge
// while one is loaded and shown. Positions are window pixels, origin
// bottom-left, like the rest of the interface.
#include <optional>

#include <glm/glm.hpp>

#include "frontend/TextLayout.h"
#include "frontend/UiDrawList.h"

namespace sph {

class AdOverlay {
 public:
  // Appends the banner strip and the full-screen card (in that order, so the
  // card covers the strip) to `out`.
  static void Collect(glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out);

  struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  };
  // The close button of the ad that is playing; nothing when none plays.
  static std::optional<Box> CloseButton(glm::ivec2 screen);
  // A pointer released at `point`: on the close button it closes the ad.
  // True when a full-screen ad is playing (the card takes every tap).
  static bool HandleRelease(glm::ivec2 screen, glm::vec2 point);
  // The banner's strip, when one is shown.
  static std::optional<Box> BannerStrip(glm::ivec2 screen);
  // A pointer released at `point` with no full-screen ad playing: inside the
  // banner's strip it taps the banner. True when it did.
  static bool HandleBannerRelease(glm::ivec2 screen, glm::vec2 point);
};

}  // namespace sph
