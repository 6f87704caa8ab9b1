// Which language the player gets: the environment's variables in their
// order, the browser's list, the stored choice and --lang, against the
// fixture catalogues (fr, ja, ru).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/i18n/Catalogs.h"
#include "platform/i18n/PlayerLanguage.h"
#include "platform/i18n/Translate.h"

namespace sph {
namespace {

using Env = std::map<std::string, std::string>;

std::vector<std::string> From(const Env& env) {
  return SystemLanguages([&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(LanguageChoiceTest, TheEnvironmentInItsOrder) {
  const struct {
    Env env;
    std::string language;  // activated with the fixture catalogues fr, ja, ru
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "ru_RU.UTF-8@euro"}}, "ru"},
      {{{"LANG", "de_DE.UTF-8"}}, "en"},  // no catalogue: English
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "de:ja:fr"}}, "ja"},  // LANGUAGE first, passing over de
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en"}}, "en"},       // English asked for by name
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", ""}}, "fr"},         // an empty LANGUAGE is unset
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}, "fr"},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, "en"},  // as gettext: the C locale ignores LANGUAGE
      {{{"LANGUAGE", "ru"}}, "ru"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(ApplyLanguage(SPHAERA_I18N_FIXTURES, From(c.env)), c.language) << shown;
    EXPECT_EQ(ActiveLanguage(), c.language) << shown;
    EXPECT_EQ(ActiveCatalog() != nullptr, c.language != "en") << shown;
  }
  SetActiveCatalog(nullptr, "");
}

TEST(LanguageChoiceTest, RegionsFallBackToTheirLanguage) {
  EXPECT_EQ(CandidatesFor("pt_BR.UTF-8"), (std::vector<std::string>{"pt_BR", "pt"}));
  EXPECT_EQ(CandidatesFor("zh_CN"), (std::vector<std::string>{"zh_CN", "zh"}));
  EXPECT_EQ(CandidatesFor("de"), (std::vector<std::string>{"de"}));
  EXPECT_EQ(BrowserLanguages({"pt-BR", "pt", "en-US"}), (std::vector<std::string>{"pt_BR", "pt", "en_US", "en"}));
  EXPECT_EQ(ApplyLanguage(SPHAERA_I18N_FIXTURES, BrowserLanguages({"fr-CA", "ja"})), "fr");
  SetActiveCatalog(nullptr, "");
}

TEST(LanguageChoiceTest, OverrideBeatsStoredBeatsSystem) {
  const std::vector<std::string> system = {"ja"};
  EXPECT_EQ(ChosenLanguages("ru", "fr", system), CandidatesFor("ru"));
  EXPECT_EQ(ChosenLanguages("", "fr", system), CandidatesFor("fr"));
  EXPECT_EQ(ChosenLanguages("", "system", system), system);
  EXPECT_EQ(ChosenLanguages("", "", system), system);

  Log::SetEcho(false);
  Prefs::OpenInMemory();
  std::vector<std::string> seen;
  PlayerLanguage::Configure(SPHAERA_I18N_FIXTURES, "", system);
  PlayerLanguage::SetListener([&seen](const std::string& code) { seen.push_back(code); });
  EXPECT_EQ(PlayerLanguage::Apply(), "ja");
  EXPECT_EQ(PlayerLanguage::Choices(), (std::vector<std::string>{"system", "en", "fr", "ja", "ru"}));
  // The switch walks the choices in turn and wraps round; each is stored and active at once.
  const char* walk[] = {"en", "fr", "ja", "ru", "system"};
  const char* active[] = {"en", "fr", "ja", "ru", "ja"};
  for (size_t i = 0; i < std::size(walk); ++i) {
    EXPECT_TRUE(PlayerLanguage::Choose(PlayerLanguage::Next()));
    EXPECT_EQ(Prefs::GetString(LANGUAGE_PREF), walk[i]);
    EXPECT_EQ(ActiveLanguage(), active[i]);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ja", "en", "fr", "ja", "ru", "ja"}));
  EXPECT_FALSE(PlayerLanguage::Choose("de"));  // no catalogue: not a choice
  EXPECT_FALSE(PlayerLanguage::Choose("../../etc/passwd"));

  // --lang beats the stored choice at start, until the player switches.
  Prefs::SetString(LANGUAGE_PREF, "fr");
  PlayerLanguage::Configure(SPHAERA_I18N_FIXTURES, "ru", system);
  EXPECT_EQ(PlayerLanguage::Apply(), "ru");
  EXPECT_EQ(PlayerLanguage::Stored(), "fr");
  EXPECT_TRUE(PlayerLanguage::Choose("ja"));
  EXPECT_EQ(ActiveLanguage(), "ja");
  // A stored value the game no longer knows follows the system.
  Prefs::SetString(LANGUAGE_PREF, "xx");
  EXPECT_EQ(PlayerLanguage::Stored(), "system");
  PlayerLanguage::SetListener(nullptr);
  SetActiveCatalog(nullptr, "");
  Prefs::Close();
}

}  // namespace
}  // namespace sph
