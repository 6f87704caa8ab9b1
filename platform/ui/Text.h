#pragma once
// A text label. Without a font in the headless build, sizes come from a
// deterministic estimate that layout and tests can rely on:
//   - a space is 0.3 em, other printable ASCII 0.55 em, East Asian wide
//     characters (CJK, kana, hangul, full-width forms) 1.0 em, anything else
//     0.6 em; a byte that is not valid UTF-8 counts as one "anything else";
//   - a line is 1.15 em × lineSpacing high; lines break only at '\n'.
// With resizeTextForBestFit the shown size is the largest whole size from
// resizeTextMinSize to resizeTextMaxSize (the maximum font size) at which the
// text fits the label's rectangle, and resizeTextMinSize when none does.
// Without it a label whose widest line is wider than its rectangle is shown
// smaller until it fits, but never below SHRINK_FLOOR of its font size (a
// label sized by its text, 0 wide, keeps its size).
//
// `text` is English: the message id, or the English of a composed message
// (SetMessage). What the player reads is Shown(), the text in the active
// language; sizes, layout and drawing all use Shown().
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/i18n/Translate.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace sph {

class Text : public Graphic {
 public:
  enum class FontStyle { NORMAL, BOLD, ITALIC, BOLD_AND_ITALIC };

  static constexpr float LINE_HEIGHT_EM = 1.15f;
  static constexpr float SHRINK_FLOOR = 0.6f;  // of fontSize: the smallest a too-wide label is shown

  // The whole size, from `size` down to SHRINK_FLOOR of it, at which a line
  // `widthAtOne` wide per unit of size fits `boxWidth`; the floor when none does.
  static int ShrinkToWidth(int size, float widthAtOne, float boxWidth);

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::NORMAL;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // Sets `text` to the message's English and keeps the message, so Shown()
  // translates its template whole and fills in the parts.
  void SetMessage(Message message);
  // The text as the player reads it. A `text` changed after SetMessage is
  // looked up as it stands.
  std::string Shown() const;

  // Width of the widest line and height of all lines at `fontSize`, canvas units.
  static glm::vec2 EstimateSize(std::string_view text, float fontSize, float lineSpacing = 1.0f);
  // The size a layout gives this label when it sizes it: the estimate at fontSize.
  glm::vec2 PreferredSize() const;
  // The font size the label is drawn with (best fit, or the shrink to its width, applied).
  int ShownFontSize() const;

 private:
  Message message_;
  std::string messageEnglish_;  // `text` as SetMessage left it
};

}  // namespace sph
