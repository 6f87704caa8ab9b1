/*
 * Ties the stored setting, the command-line override and the system's list to the active
 * catalogue. Configure fills one shared state, which must happen before Apply can find any
 * catalogue; Apply then reads the setting afresh, resolves the language and reports the result to
 * the listener. Choose writes the setting and goes through Apply again, so start-up and a later
 * switch follow the same path. The list of choices is rebuilt from the locale folder on each call.
 */
#include "platform/i18n/PlayerLanguage.h"

#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Prefs.h"
#include "platform/i18n/Catalogs.h"
#include "platform/i18n/Translate.h"

#ifdef __EMSCRIPTEN__
// The browser's preferred languages, comma separated ("de-DE,de,en-US"); empty
// where there is no navigator. A fixed script: nothing of the page goes into it.
constexpr const char* BROWSER_LANGUAGES_JS =
    "(typeof navigator !== 'undefined' && navigator.languages && navigator.languages.length)"
    " ? Array.prototype.join.call(navigator.languages, ',')"
    " : ((typeof navigator !== 'undefined' && navigator.language) || '')";
#endif

namespace sph {

namespace {

struct State {
  std::filesystem::path dir;
  std::string override;
  std::vector<std::string> system;
  PlayerLanguage::Listener listener;
};

// Built on first use, so it does not depend on the order in which other files' globals are set up.
State& S() {
  static State s;
  return s;
}

}  // namespace

void PlayerLanguage::Configure(std::filesystem::path localeDir, std::string override, std::vector<std::string> system) {
  S().dir = std::move(localeDir);
  S().override = std::move(override);
  S().system = std::move(system);
}

void PlayerLanguage::SetListener(Listener listener) { S().listener = std::move(listener); }

std::string PlayerLanguage::Apply() {
  // While Prefs is not open the choice counts as unset, and the override or the system's list
  // decides.
  const std::string stored = Prefs::IsOpen() ? Prefs::GetString(LANGUAGE_PREF, "") : std::string();
  const std::string code = ApplyLanguage(S().dir, ChosenLanguages(S().override, stored, S().system));
  // Told the code that became active, which can differ from the one asked for: a choice whose
  // catalogue is refused reports "en".
  if (S().listener) S().listener(code);
  return code;
}

std::vector<std::string> PlayerLanguage::Choices() {
  std::vector<std::string> out{SYSTEM_LANGUAGE, "en"};
  // An en.mo in the folder would otherwise list English twice.
  for (std::string& code : AvailableLanguages(S().dir))
    if (code != "en") out.push_back(std::move(code));
  return out;
}

std::string PlayerLanguage::Stored() {
  const std::string stored = Prefs::IsOpen() ? Prefs::GetString(LANGUAGE_PREF, "") : std::string();
  const std::vector<std::string> choices = Choices();
  // A stored code whose catalogue has gone from the folder shows as "system"; the setting itself
  // stays as it is.
  return std::find(choices.begin(), choices.end(), stored) != choices.end() ? stored : std::string(SYSTEM_LANGUAGE);
}

bool PlayerLanguage::Choose(const std::string& choice) {
  const std::vector<std::string> choices = Choices();
  if (std::find(choices.begin(), choices.end(), choice) == choices.end()) return false;
  Prefs::SetString(LANGUAGE_PREF, choice);
  // Both the stored choice and the cleared override must be in place before Apply, which prefers
  // an override to the setting and would keep the old language.
  S().override.clear();
  Apply();
  return true;
}

std::string PlayerLanguage::Next() {
  const std::vector<std::string> choices = Choices();
  const auto at = std::find(choices.begin(), choices.end(), Stored());
  // With de and fr in the folder, repeated taps go system, en, de, fr and back to system.
  return at == choices.end() || at + 1 == choices.end() ? choices.front() : *(at + 1);
}

std::vector<std::string> PlayerLanguage::SystemList() {
#ifdef __EMSCRIPTEN__
  const char* joined = emscripten_run_script_string(BROWSER_LANGUAGES_JS);
  std::vector<std::string> tags;
  // Copied at once, because Emscripten reuses the buffer behind the pointer.
  const std::string all = joined ? joined : "";
  for (size_t start = 0; start <= all.size();) {
    // With no comma left, find gives npos and min turns it into the end of the text. The last tag
    // is then taken, and start passes the end, which stops the loop.
    const size_t comma = std::min(all.find(',', start), all.size());
    if (comma > start) tags.push_back(all.substr(start, comma - start));
    start = comma + 1;
  }
  return BrowserLanguages(tags);
#else
  return SystemLanguages([](const char* name) { return std::getenv(name); });
#endif
}

std::string PlayerLanguage::NameOf(const std::string& code) {
  static const std::pair<const char*, const char*> NAMES[] = {
      {"en", "English"},        {"de", "Deutsch"},  {"es", "Español"}, {"fr", "Français"},
      {"it", "Italiano"},       {"pt_BR", "Português (Brasil)"},       {"pt", "Português"},
      {"ru", "Русский"},        {"tr", "Türkçe"},   {"ja", "日本語"},  {"zh_CN", "简体中文"},
      {"ko", "한국어"},
  };
  // Compares whole codes: "pt_BR" has its own name, while "de_DE" is not in the table and comes
  // back unchanged.
  for (const auto& [c, name] : NAMES)
    if (code == c) return name;
  return code;
}

}  // namespace sph
