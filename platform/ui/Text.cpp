/*
 * Estimates how large a label's text is and picks the font size it is shown at. The estimate adds
 * up a fixed advance per character, and since it grows linearly with the font size, ShownFontSize
 * measures once at size 1 and scales. Measuring goes through Shown(), so a translation of another
 * length changes the result.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Utf8.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float AdvanceEm(uint32_t cp) {
  if (cp == ' ') return 0.3f;
  if (cp > 0x20 && cp < 0x7F) return 0.55f;
  if (IsWide(cp)) return 1.0f;
  return 0.6f;
}

}  // namespace

glm::vec2 Text::EstimateSize(std::string_view s, float size, float spacing) {
  float widest = 0.0f, line = 0.0f;
  int lines = 1;
  for (size_t i = 0; i < s.size();) {
    // Next moves i past the character it reads, which is why the loop has no step of its own.
    const uint32_t cp = Utf8::Next(s, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    line += AdvanceEm(cp);
  }
  // The last line has no newline to close it, so it is compared here.
  widest = std::max(widest, line);
  return {widest * size, static_cast<float>(lines) * LINE_HEIGHT_EM * size * spacing};
}

void Text::SetMessage(Message message) {
  // The English must be taken before the message is moved from.
  text = message.English();
  messageEnglish_ = text;
  message_ = std::move(message);
}

std::string Text::Shown() const {
  // A mismatch means `text` was assigned directly since SetMessage, so the kept message no longer
  // applies.
  if (!message_.id.empty() && text == messageEnglish_) return message_.Shown();
  return std::string(Tr(text));
}

glm::vec2 Text::PreferredSize() const { return EstimateSize(Shown(), static_cast<float>(fontSize), lineSpacing); }

int Text::ShrinkToWidth(int size, float widthAtOne, float boxWidth) {
  // Written as negated comparisons so that NaN also keeps the size.
  if (!(boxWidth > 0.0f) || !(widthAtOne > 0.0f) || widthAtOne * static_cast<float>(size) <= boxWidth + 1e-3f)
    return size;
  const int floor = std::max(1, static_cast<int>(std::ceil(static_cast<float>(size) * SHRINK_FLOOR)));
  // For size 14 the floor is 9 (8.4 rounded up). At 10 wide per unit, a box of 120 gives 12, while
  // a box of 50 would give 5 and is held at 9.
  const int fit = static_cast<int>(std::floor((boxWidth + 1e-3f) / widthAtOne));
  // The inner min keeps the lower bound from passing the upper one when size is below 1.
  return std::clamp(fit, std::min(floor, size), size);
}

int Text::ShownFontSize() const {
  if (!resizeTextForBestFit) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return fontSize;
    return ShrinkToWidth(fontSize, EstimateSize(Shown(), 1.0f, lineSpacing).x, rt->rect().width);
  }
  const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
  const int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  const RectTransform* rt = rectTransform();
  if (!rt) return hi;
  const glm::vec2 box = rt->rect().size();
  // Both extents grow linearly with the size: scale the estimate at 1 em.
  const glm::vec2 unit = EstimateSize(Shown(), 1.0f, lineSpacing);
  // Counting down makes the first fit the largest; lo is returned without being tested.
  for (int s = hi; s > lo; --s) {
    const float f = static_cast<float>(s);
    if (unit.x * f <= box.x + 1e-3f && unit.y * f <= box.y + 1e-3f) return s;
  }
  return lo;
}

}  // namespace sph
