// The catalogue reader against msgfmt's own output (fixtures compiled by the
// build, in both byte orders) and against damaged or hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/i18n/Catalogs.h"
#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/PluralRule.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Text.h"

namespace sph {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which the parser then refuses, so a missing fixture shows up as a parse failure.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(SPHAERA_I18N_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. After a failure the caller goes on with a default-constructed catalogue
// instead of dereferencing an empty optional.
MoCatalog Load(const std::string& name) {
  std::string error;
  std::optional<MoCatalog> c = MoCatalog::Parse(ReadFixture(name), error);
  EXPECT_TRUE(c) << name << ": " << error;
  return c ? std::move(*c) : MoCatalog();
}

// A .mo file as msgfmt lays it out (little-endian, no hash table), from
// (id, translation) pairs: lets a test write what msgfmt never would.
std::string WriteMo(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The layout is a 28-byte header, then the table of ids, then the table of translations, each
  // with 8 bytes per entry, then the strings themselves.
  const uint32_t n = static_cast<uint32_t>(entries.size());
  // Zero filling also sets the header words not written below: the revision at 4 and the hash
  // table's size and place at 20 and 24. With two entries the strings start at 28 + 32 = 60.
  std::string out(28 + 16 * n, '\0');
  // Copies the number in the host's byte order, so the result is little-endian on a little-endian
  // host. The lambda refers to the string itself, so it stays valid while the string grows.
  auto put = [&out](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  put(0, MoCatalog::MAGIC);
  put(8, n);
  put(12, 28);
  // The translations' table follows the ids' table directly: with two entries it starts at 28 + 16
  // = 44.
  put(16, 28 + 8 * n);
  for (uint32_t i = 0; i < n; ++i)
    for (int side = 0; side < 2; ++side) {
      const std::string& s = side == 0 ? entries[i].first : entries[i].second;
      // Side 0 addresses the ids' table and side 1 the translations' table. For the second of two
      // entries, side 1 lands on 28 + 16 + 8 = 52. The length leaves out the terminating NUL.
      put(28 + 8 * n * side + 8 * i, static_cast<uint32_t>(s.size()));
      // The current size is the offset of the string about to be appended, so this must run before
      // the append.
      put(28 + 8 * n * side + 8 * i + 4, static_cast<uint32_t>(out.size()));
      out += s;
      out += '\0';
    }
  return out;
}

// The metadata text that a .mo file stores as the translation of the empty id. The plural argument
// brings its own semicolons.
std::string Header(const std::string& plural) {
  return "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + plural + "\n";
}

TEST(CatalogTest, ReadsMsgfmtOutputWithEachLanguagesPluralForms) {
  struct Case {
    const char* file;
    uint64_t n;
    const char* form;
  };
  // The Russian rows sit on the edges of the rule: 21 takes the form of 1, but 11 does not, and 3
  // and 24 share a form while 12 falls into the one used for 0.
  const Case cases[] = {
      {"ru.mo", 1, "Нужна {0} монета"},   {"ru.mo", 21, "Нужна {0} монета"}, {"ru.mo", 11, "Нужно {0} монет"},
      {"ru.mo", 3, "Нужны {0} монеты"},   {"ru.mo", 24, "Нужны {0} монеты"}, {"ru.mo", 12, "Нужно {0} монет"},
      {"ru.mo", 0, "Нужно {0} монет"},    {"ru.mo", 105, "Нужно {0} монет"},  {"ja.mo", 1, "コインが{0}枚必要です"},
      {"ja.mo", 1000, "コインが{0}枚必要です"}, {"fr.mo", 0, "Il vous faut {0} pièce"}, {"fr.mo", 1, "Il vous faut {0} pièce"},
      {"fr.mo", 2, "Il vous faut {0} pièces"}, {"ru-be.mo", 3, "Нужны {0} монеты"},  {"ru-be.mo", 5, "Нужно {0} монет"},
  };
  for (const Case& c : cases) {
    const MoCatalog cat = Load(c.file);
    // Plural entries are looked up by their English singular alone; the number then picks the
    // form.
    const std::string* form = cat.FindPlural("You need {0} coin", c.n);
    ASSERT_NE(form, nullptr) << c.file << " n=" << c.n;
    EXPECT_EQ(*form, c.form) << c.file << " n=" << c.n;
  }
  // The same lookups must work in both files, and equal sizes show that neither reading lost
  // entries.
  const MoCatalog ru = Load("ru.mo"), be = Load("ru-be.mo");
  ASSERT_NE(ru.Find("Play"), nullptr);
  EXPECT_EQ(*ru.Find("Play"), "Играть");
  ASSERT_NE(be.Find("Level {0}"), nullptr);
  EXPECT_EQ(*be.Find("Level {0}"), "Уровень {0}");
  EXPECT_EQ(ru.size(), be.size());
}

TEST(CatalogTest, MissingIdsAndLostPlaceholdersShowTheEnglish) {
  std::string error;
  std::vector<std::string> dropped;
  // The third argument collects the reasons for entries left out; leaving them out does not make
  // the parse fail.
  std::optional<MoCatalog> ru = MoCatalog::Parse(ReadFixture("ru.mo"), error, &dropped);
  ASSERT_TRUE(ru) << error;
  EXPECT_EQ(ru->Find("Untranslated"), nullptr);
  EXPECT_EQ(ru->Find("Never written"), nullptr);
  EXPECT_EQ(ru->FindPlural("Never written", 2), nullptr);
  // The translation that dropped {0} is left out, with its reason.
  EXPECT_EQ(ru->Find("You got {0} coins"), nullptr);
  // Exactly one entry, so an id that is merely absent is not reported as dropped.
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_NE(dropped[0].find("You got {0} coins"), std::string::npos);

  // The catalogue is moved from here, so the direct lookups have to come before this line. The
  // active catalogue is shared state that outlives the test unless it is cleared.
  SetActiveCatalog(std::make_shared<MoCatalog>(std::move(*ru)), "ru");
  EXPECT_EQ(Message("You got {0} coins", {"40"}).Shown(), "You got 40 coins");
  EXPECT_EQ(Message("Level {0}", {"7"}).Shown(), "Уровень 7");
  // The number 5 selects the form and the string "5" fills {0}; they are passed separately.
  EXPECT_EQ(Message::Plural("You need {0} coin", "You need {0} coins", 5, {"5"}).Shown(), "Нужно 5 монет");
  EXPECT_EQ(Message::Plural("You need {0} coin", "You need {0} coins", 5, {"5"}).English(), "You need 5 coins");
  EXPECT_EQ(Tr("Never written"), "Never written");
  // With no catalogue active, the English singular or plural is chosen by the number alone.
  SetActiveCatalog(nullptr, "");
  EXPECT_EQ(Message::Plural("You need {0} coin", "You need {0} coins", 1, {"1"}).Shown(), "You need 1 coin");
}

TEST(CatalogTest, DamagedFilesAreRefusedWithAReason) {
  const std::string good = ReadFixture("ru.mo");
  // The cuts at 20 and 40 bytes and the header patches below rely on the fixture being longer than
  // this.
  ASSERT_GT(good.size(), 64u);
  std::string badMagic = good;
  badMagic[0] = 'x';
  std::string hugeCount = good;
  const uint32_t many = 0x7fffffff;
  // The entry count is at byte 8. At 8 bytes an entry, one table would need about 17 GB, and the
  // product does not fit in 32 bits.
  std::memcpy(&hugeCount[8], &many, 4);
  std::string pastEnd = good;  // the first id's offset points past the file
  const uint32_t far = static_cast<uint32_t>(good.size()) + 100;
  uint32_t originals = 0;
  // Byte 12 holds the position of the ids' table. Each entry there is a length followed by an
  // offset, hence the + 4 when patching the first one.
  std::memcpy(&originals, &good[12], 4);
  std::memcpy(&pastEnd[originals + 4], &far, 4);
  std::string noNul = WriteMo({{"", Header("nplurals=2; plural=n != 1;")}, {"Play", "Jouer"}});
  noNul.back() = 'x';  // the last string loses its terminating NUL
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated header", good.substr(0, 20)},
      {"truncated tables", good.substr(0, 40)},
      {"truncated strings", good.substr(0, good.size() - 10)},
      {"bad magic", badMagic},
      {"count beyond the file", hugeCount},
      {"offset beyond the file", pastEnd},
      {"string without its end", noNul},
      {"other charset", WriteMo({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}})},
      {"not UTF-8", WriteMo({{"", Header("nplurals=2; plural=n != 1;")}, {"Play", "\xff\xfe"}})},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a reason left by an earlier case cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(MoCatalog::Parse(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(CatalogTest, HostilePluralHeadersAreRefused) {
  const char* refused[] = {
      "nplurals=2; plural=n / 0;",                        // divides by zero
      "nplurals=2; plural=n % (n - n);",                  // divides by zero for every n
      "nplurals=2; plural=n;",                            // form 2 for n = 2 of only two
      "nplurals=3; plural=n == 1 ? 0 : 3;",               // out of range
      "nplurals=9; plural=0;",                            // too many forms
      "nplurals=0; plural=0;",
      "nplurals=2; plural=system(\"rm\");",               // names something that is not n
      "nplurals=2; plural=(n != 1;",                      // unbalanced
      "nplurals=2; plural=n != 1 ?;",
      "nplurals=2; plural=;",
      "nplurals=2;",
      "nplurals=2; plural=n 1;",
      "nplurals=2; plural=99999999999999999999;",
  };
  for (const char* h : refused) {
    std::string error;
    EXPECT_FALSE(PluralRule::Parse(h, error)) << h;
    EXPECT_FALSE(error.empty()) << h;
    // The same rule must also sink a whole catalogue whose strings are otherwise well formed.
    EXPECT_FALSE(MoCatalog::Parse(WriteMo({{"", Header(h)}, {"Play", "Jouer"}}), error)) << h;
  }
  // Deep nesting and long texts are refused before any recursion can run away.
  std::string deep = "nplurals=2; plural=" + std::string(10000, '(') + "n" + std::string(10000, ')') + ";";
  std::string error;
  EXPECT_FALSE(PluralRule::Parse(deep, error));
  // Short enough in characters that the nesting is what gets refused, which the wording of the
  // error confirms.
  std::string nested = "nplurals=2; plural=" + std::string(40, '!') + "n;";
  EXPECT_FALSE(PluralRule::Parse(nested, error));
  EXPECT_NE(error.find("deeper"), std::string::npos) << error;

  // Published rules pass and choose as their languages do.
  const struct {
    const char* rule;
    std::vector<int> forms;  // for n = 0, 1, 2, 5, 11, 21, 101, 112
  } accepted[] = {
      {"nplurals=2; plural=n != 1;", {1, 0, 1, 1, 1, 1, 1, 1}},
      {"nplurals=2; plural=(n > 1);", {0, 0, 1, 1, 1, 1, 1, 1}},
      {"nplurals=1; plural=0;", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {2, 0, 1, 2, 2, 0, 0, 2}},
      {"nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);", {3, 0, 1, 3, 3, 3, 0, 3}},
  };
  // Must stay in step with the forms lists above. In the three-form rule, 112 ends in 2, but 112 %
  // 100 is 12, neither below 10 nor at least 20, so it takes form 2.
  const uint64_t ns[] = {0, 1, 2, 5, 11, 21, 101, 112};
  for (const auto& a : accepted) {
    std::optional<PluralRule> rule = PluralRule::Parse(a.rule, error);
    ASSERT_TRUE(rule) << a.rule << ": " << error;
    for (size_t i = 0; i < std::size(ns); ++i) EXPECT_EQ(rule->FormFor(ns[i]), a.forms[i]) << a.rule << " n=" << ns[i];
  }
}

TEST(CatalogTest, ABrokenCatalogueIsLoggedAndEnglishShown) {
  const std::string dir = ::testing::TempDir() + "/broken-locale";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded. Thirty bytes keep the 28-byte header and cut off the tables.
  std::ofstream(dir + "/de.mo", std::ios::binary) << ReadFixture("ru.mo").substr(0, 30);
  LogCapture log;
  EXPECT_FALSE(LoadCatalog(dir, "de"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "de.mo")) << "the refusal names the file";
  EXPECT_EQ(ActiveCatalog(), nullptr);
  EXPECT_EQ(ActiveLanguage(), "en");
  Text t;
  t.text = "Play";
  EXPECT_EQ(t.Shown(), "Play");
}

TEST(CatalogTest, TextShowsItsTranslationAndKeepsItsEnglish) {
  std::string error;
  SetActiveCatalog(std::make_shared<MoCatalog>(*MoCatalog::Parse(ReadFixture("ru.mo"), error)), "ru");
  Text play;
  play.text = "Play";
  EXPECT_EQ(play.text, "Play");
  // The translation is looked up when shown: the same object returns to English at the end once
  // the catalogue is cleared.
  EXPECT_EQ(play.Shown(), "Играть");
  Text level;
  // Sets the text to the filled-in English and keeps the message, so the number can be placed in
  // the translation as well.
  level.SetMessage(Message("Level {0}", {"12"}));
  EXPECT_EQ(level.text, "Level 12");
  EXPECT_EQ(level.Shown(), "Уровень 12");
  // Code that writes the text afterwards wins over the kept message.
  level.text = "Play";
  EXPECT_EQ(level.Shown(), "Играть");
  SetActiveCatalog(nullptr, "");
  EXPECT_EQ(play.Shown(), "Play");
}

}  // namespace
}  // namespace sph
