#pragma once
// Where the compiled catalogues live and which one the player gets.
//
// Catalogues are `<locale dir>/<code>.mo` ("de.mo", "pt_BR.mo"): in a
// folder "locale" beside the assets folder when there is one (installed:
// share/sphaera/locale; the page: /locale), else the build folder's locale/
// (msgfmt writes them there at build time).
//
// The player's language, first that applies: `--lang CODE`; the choice
// stored in the settings ("language"; "system" or none follows the system);
// the system's list — on the desktop LANGUAGE (a colon list), then the first
// set of LC_ALL, LC_MESSAGES, LANG; in the browser navigator.languages. Each
// entry is tried as written and then by its language alone ("pt_BR.UTF-8" →
// pt_BR, pt); "C", "POSIX" and English stop the search at English. A code
// without a catalogue is passed over with a log line; none found is English.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sph {

// The name of the catalogues' folder beside the assets folder.
inline constexpr const char* LOCALE_FOLDER = "locale";
// The settings key of the player's choice, and its value that follows the system.
inline constexpr const char* LANGUAGE_PREF = "language";
inline constexpr const char* SYSTEM_LANGUAGE = "system";

// `assetsDir`/../LOCALE_FOLDER when that folder exists, else the build's (SPHAERA_LOCALE_DIR).
std::filesystem::path LocaleDirFor(const std::filesystem::path& assetsDir);

// "de_DE.UTF-8@euro" → {"de_DE", "de"}; "C" / "POSIX" → {"en"}; "" → {}.
std::vector<std::string> CandidatesFor(std::string_view locale);
// The system's candidates from the environment (`get` reads a variable, nullptr when unset).
std::vector<std::string> SystemLanguages(const std::function<const char*(const char*)>& get);
// The browser's list (navigator.languages, "de-DE" style) as candidates.
std::vector<std::string> BrowserLanguages(const std::vector<std::string>& tags);

// The codes of the catalogues in `dir`, sorted ("de", "fr", "pt_BR" …).
std::vector<std::string> AvailableLanguages(const std::filesystem::path& dir);

// Reads `dir`/`code`.mo and makes it the active catalogue. A missing or
// refused file logs an error naming it and leaves English active; false then.
bool LoadCatalog(const std::filesystem::path& dir, const std::string& code);

// Activates the first candidate that is English or has a catalogue in `dir`;
// returns its code ("en" when none).
std::string ApplyLanguage(const std::filesystem::path& dir, const std::vector<std::string>& candidates);

// The candidates for the whole rule above: `override` (--lang) when set,
// else `stored` unless empty or "system", else `system`.
std::vector<std::string> ChosenLanguages(const std::string& override, const std::string& stored,
                                         const std::vector<std::string>& system);

}  // namespace sph
