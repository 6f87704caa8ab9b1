/*
 * Checks that a FontSet picks, for each code point, a face that has it, and that measuring and
 * drawing agree on the result. Three sets of faces are used: fixture faces given by the build, a
 * folder that does not exist, and the fonts a default FontSet finds. With the last, the
 * translation catalogues are read and each of their characters is looked up, so a glyph left out
 * of the cut fonts fails here and not as a box on screen. The tests compare face addresses, as
 * FaceFor returns a pointer to the TextMeasure it chose, or null when none has the code point.
 */
#include "frontend/FontSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Utf8.h"
#include "platform/i18n/PlayerLanguage.h"

namespace sph {
namespace {

#ifdef SPHAERA_CJK_FIXTURE
constexpr const char* FIXTURE = SPHAERA_CJK_FIXTURE;
#else
constexpr const char* FIXTURE = "";
#endif

// Coverage (alpha) summed over columns [x0, x1) of a rendered line.
long Ink(const RgbaImage& image, int x0, int x1) {
  // A long, because a sum of 0 to 255 per pixel over a large image outgrows the 8-bit samples
  // quickly. The + 3 picks the alpha byte of each four-byte pixel, and the column range is clamped
  // to the image, so a range past the edge adds nothing.
  long sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = std::max(0, x0); x < std::min(x1, image.width); ++x)
      sum += image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
  return sum;
}

class FontSetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(TextMeasure::DEFAULT_FONT)) GTEST_SKIP() << "DejaVu font not installed";
    // Only the Japanese file decides whether to skip. Once it is there the other regions must be
    // too, and the assertion below fails if one is missing.
    if (!std::filesystem::exists(std::filesystem::path(FIXTURE) / FontSet::CJK_FILES[FontSet::JP]))
      GTEST_SKIP() << "no CJK fixture faces (fonts-noto-cjk, fonttools)";
    ASSERT_EQ(fonts.MissingCjk(), "");
  }
  // Built anew for each test, so a language set in one test does not reach the next.
  FontSet fonts{FIXTURE};
};

TEST_F(FontSetFixture, EachCodePointOfAMixedLineComesFromTheFaceThatHasIt) {
  TextMeasure& text = fonts.regular();
  TextMeasure* jp = &fonts.cjk(FontSet::JP);
  TextMeasure* sc = &fonts.cjk(FontSet::SC);
  TextMeasure* kr = &fonts.cjk(FontSet::KR);
  struct Case {
    char32_t cp;
    const TextMeasure* face;
  };
  // Latin, kana, hangul, Cyrillic, simplified Han, a code point nobody has.
  for (const Case& c : {Case{U'A', &text}, Case{U'あ', jp}, Case{U'한', kr}, Case{U'Ж', &text}, Case{U'汉', sc},
                        Case{U'\uE123', nullptr}})
    EXPECT_EQ(text.FaceFor(c.cp), c.face) << "U+" << std::hex << static_cast<uint32_t>(c.cp);
  // A Han character all three have takes the shapes of the language shown.
  EXPECT_EQ(text.FaceFor(U'漢'), jp);
  // SetLanguage returns whether the order of the fallback faces changed, which is when text
  // already drawn needs drawing again.
  EXPECT_TRUE(fonts.SetLanguage("ko_KR"));
  EXPECT_EQ(text.FaceFor(U'漢'), kr);
  EXPECT_EQ(text.FaceFor(U'あ'), jp) << "the other faces stay behind it";
  EXPECT_TRUE(fonts.SetLanguage("zh_CN"));
  EXPECT_EQ(text.FaceFor(U'漢'), sc);
  EXPECT_FALSE(fonts.SetLanguage("zh")) << "same order: nothing to redraw";
  EXPECT_TRUE(fonts.SetLanguage("de"));
  EXPECT_EQ(text.FaceFor(U'漢'), jp) << "other languages: Japanese first";
  const TextMeasure* boldKana = fonts.Get(true, false).FaceFor(U'あ');
  EXPECT_NE(boldKana, nullptr) << "bold text falls back too";
  // Bold has a face object of its own for kana, so its address must differ from the regular one
  // even if both read the same file.
  EXPECT_NE(boldKana, jp) << "to the face drawn bolder";
  EXPECT_NE(fonts.Get(false, true).FaceFor(U'한'), nullptr) << "so does italic";
}

TEST_F(FontSetFixture, TheDrawnLineIsAsWideAsItMeasuresAndInkedInEveryRun) {
  for (const char* line : {"Aあ한Ж", "漢", "Level 12 汉", "ЖЖ ー アー 한글"})
    for (int px : {13, 28, 61}) {
      for (bool bold : {false, true}) {
        TextMeasure& face = fonts.Get(bold, false);
        // Layout relies on Measure before anything is drawn, so the sizes must be equal to the
        // pixel, also for bold and for lines that switch face midway.
        const glm::ivec2 size = face.Measure(line, px);
        const RgbaImage drawn = face.Render(line, px);
        EXPECT_EQ(glm::ivec2(drawn.width, drawn.height), size) << line << " at " << px << (bold ? " bold" : "");
      }
    }
  // Run by run: each part of "Aあ한Ж" is where its own measure puts it, and inked.
  TextMeasure& text = fonts.regular();
  const int px = 40;
  const RgbaImage drawn = text.Render("Aあ한Ж", px);
  int x = 0;
  for (const char* part : {"A", "あ", "한", "Ж"}) {
    const int w = text.Measure(part, px).x;
    // At 40 px the threshold is 255 * 40 / 4 = 2550, the ink of ten fully covered pixels: enough
    // to tell a drawn glyph from an empty gap.
    EXPECT_GT(Ink(drawn, x, x + w), 255 * px / 4) << part << " is drawn in its place";
    x += w;
  }
  // The widths of the parts add up to the whole line, so nothing is gained or lost where one face
  // hands over to the next.
  EXPECT_EQ(x, drawn.width);
  // A CJK glyph is a full em wide; the missing-glyph box it would be without the faces is narrower.
  EXPECT_NEAR(text.Measure("あ", px).x, px, px / 10);
  EXPECT_GT(Ink(fonts.Get(true, false).Render("漢", px), 0, px), Ink(text.Render("漢", px), 0, px))
      << "bold CJK is drawn bolder";
}

TEST_F(FontSetFixture, LatinLinesMeasureAndDrawExactlyAsWithoutFallbacks) {
  TextMeasure plain;
  // The last line is not valid UTF-8; it must come out the same with and without fallbacks too.
  for (const char* line : {"Level 12", "Ωé ЖЯ", "WAVE", "\xff\xfe"}) {
    EXPECT_EQ(fonts.regular().Measure(line, 33), plain.Measure(line, 33)) << line;
    EXPECT_EQ(fonts.regular().Render(line, 33).pixels, plain.Render(line, 33).pixels) << line;
  }
}

TEST(FontSet, MissingCjkFacesDrawBoxesWithoutCrashing) {
  if (!std::filesystem::exists(TextMeasure::DEFAULT_FONT)) GTEST_SKIP() << "DejaVu font not installed";
  FontSet fonts("/nonexistent/fonts");
  const std::string missing = fonts.MissingCjk();
  // The message has to name each missing file, so that a failed setup can be put right from it.
  for (const char* file : FontSet::CJK_FILES) EXPECT_NE(missing.find(file), std::string::npos) << missing;
  TextMeasure& text = fonts.regular();
  EXPECT_EQ(text.FaceFor(U'あ'), nullptr);
  const glm::ivec2 size = text.Measure("Aあ한", 30);
  EXPECT_GT(size.x, text.Measure("A", 30).x) << "the boxes take room";
  const RgbaImage drawn = text.Render("Aあ한", 30);
  EXPECT_EQ(glm::ivec2(drawn.width, drawn.height), size);
}

}  // namespace
}  // namespace sph

namespace sph {
namespace {

// The translated texts of a catalogue, escapes dropped: the characters it draws.
std::u32string CatalogueText(const std::filesystem::path& po) {
  // Works line by line: a line starting with msgstr, plural forms included, opens a translation,
  // and quoted lines after it continue it. Any other line closes it, so the quoted continuation
  // lines of a msgid are not taken.
  std::ifstream in(po);
  std::string text, line;
  bool inMsgstr = false;
  for (size_t n = 0; std::getline(in, line); ++n) {
    if (line.rfind("msgstr", 0) == 0) inMsgstr = true;
    else if (line.empty() || line[0] != '"') inMsgstr = false;
    if (!inMsgstr) continue;
    const size_t open = line.find('"'), close = line.rfind('"');
    // With a single quote mark on the line, open and close are the same position and there is no
    // text between them.
    if (open == std::string::npos || close <= open) continue;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\') ++i;  // an escape: \n, \", \\ draw nothing of their own
      else text += line[i];
    }
  }
  std::u32string out;
  // Decoded only after all bytes are joined; Next moves i past the code point it reads.
  for (size_t i = 0; i < text.size();) out += static_cast<char32_t>(Utf8::Next(text, i));
  return out;
}

// The fonts the game ships, cut from the catalogues by the build.
class ShippedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(TextMeasure::DEFAULT_FONT)) GTEST_SKIP() << "DejaVu font not installed";
    // Unlike the fixture above, any missing face skips the test, since a build may cut none.
    if (!fonts.MissingCjk().empty()) GTEST_SKIP() << "the build cut no CJK faces: " << fonts.MissingCjk();
  }
  FontSet fonts;
};

TEST_F(ShippedFonts, EveryGlyphOfTheCjkCataloguesIsInItsOwnRegionalFace) {
  const struct {
    const char* lang;
    FontSet::Region region;
  } languages[] = {{"ja", FontSet::JP}, {"zh_CN", FontSet::SC}, {"ko", FontSet::KR}};
  for (const auto& l : languages) {
    const std::u32string text = CatalogueText(std::filesystem::path(SPHAERA_PO_DIR) / (std::string(l.lang) + ".po"));
    // Guards the loop below, which would pass without checking anything if the catalogue were not
    // found or gave no text.
    ASSERT_GT(text.size(), 500u) << l.lang;
    fonts.SetLanguage(l.lang);
    for (const char32_t cp : text) {
      const TextMeasure* face = fonts.regular().FaceFor(cp);
      // Stops at the first character without a face; a wrong region below is only noted, so all of
      // those are listed.
      ASSERT_NE(face, nullptr) << l.lang << ": U+" << std::hex << static_cast<uint32_t>(cp) << " draws as a box";
      if (cp >= 0x2E80) {  // kana, hangul, Han, full-width forms: the language's own shapes
        EXPECT_EQ(face, &fonts.cjk(l.region)) << l.lang << ": U+" << std::hex << static_cast<uint32_t>(cp);
      }
    }
  }
}

TEST_F(ShippedFonts, TheLanguageSwitchNamesEveryLanguageWithoutBoxes) {
  // Each name is tried under each of these languages, because a language menu shows them all at
  // once: the Korean name must have glyphs while Japanese is shown.
  for (const char* shown : {"en", "de", "ja", "zh_CN", "ko"}) {
    fonts.SetLanguage(shown);
    for (const char* lang : {"en", "de", "es", "fr", "it", "pt_BR", "ru", "tr", "ja", "zh_CN", "ko"}) {
      const std::string name = PlayerLanguage::NameOf(lang);
      for (size_t i = 0; i < name.size();) {
        const uint32_t cp = Utf8::Next(name, i);
        EXPECT_NE(fonts.Get(false, false).FaceFor(cp), nullptr) << name << " in " << shown << ": U+" << std::hex << cp;
      }
    }
  }
}

}  // namespace
}  // namespace sph
