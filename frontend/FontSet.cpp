/*
 * Sets up the text, icon and regional CJK measurers and links each DejaVu face to the CJK faces it
 * borrows glyphs from. SetLanguage only rearranges order_, then Chain hands all four text faces
 * new fallback lists; the measurers themselves stay as built.
 */
#include "frontend/FontSet.h"

#include "platform/AssetsDir.h"

namespace sph {
namespace {

std::filesystem::path Cjk(const std::filesystem::path& folder, FontSet::Region r) {
  return folder / FontSet::CJK_FILES[static_cast<size_t>(r)];
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& folder)
    : regular_(TextMeasure::DEFAULT_FONT),
      bold_(BOLD_FONT),
      italic_(ITALIC_FONT),
      boldItalic_(BOLD_ITALIC_FONT),
      icons_(IconFont::FONT),
      cjk_{TextMeasure(Cjk(folder, JP)), TextMeasure(Cjk(folder, SC)), TextMeasure(Cjk(folder, KR))},
      cjkBold_{TextMeasure(Cjk(folder, JP), true), TextMeasure(Cjk(folder, SC), true),
               TextMeasure(Cjk(folder, KR), true)} {
  Chain();
}

void FontSet::Chain() {
  std::vector<TextMeasure*> plain, bold;
  for (Region r : order_) {
    plain.push_back(&cjk_[r]);
    bold.push_back(&cjkBold_[r]);
  }
  regular_.SetFallbacks(plain);
  italic_.SetFallbacks(plain);
  bold_.SetFallbacks(bold);
  boldItalic_.SetFallbacks(bold);
}

bool FontSet::SetLanguage(std::string_view language) {
  // Cuts the tag at its first separator, so "zh_CN" gives "zh"; without one, find_first_of returns
  // npos and the whole string is kept.
  const std::string_view base = language.substr(0, language.find_first_of("_-.@"));
  const Region first = base == "zh" ? SC : base == "ko" ? KR : JP;
  std::array<Region, REGIONS> order{first};
  // Slot 0 is already taken by the chosen region; "ko" therefore gives KR, JP, SC.
  size_t n = 1;
  for (Region r : {JP, SC, KR})
    if (r != first) order[n++] = r;
  if (order == order_) return false;
  order_ = order;
  Chain();
  return true;
}

std::string FontSet::MissingCjk() {
  std::string out;
  for (TextMeasure& face : cjk_)
    if (!face.ok()) out += (out.empty() ? "" : "; ") + face.error();
  return out;
}

std::filesystem::path FontSet::DefaultFontsFolder() { return DefaultFontsDir(); }

}  // namespace sph
