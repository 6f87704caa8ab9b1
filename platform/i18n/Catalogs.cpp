/*
 * Turns locale names into an ordered list of language codes and activates the first one whose
 * catalogue loads. Names from the environment, the browser, the command line and the settings go
 * through CandidatesFor, so they share one spelling. ApplyLanguage walks the resulting list and
 * hands a file that exists to LoadCatalog. English is the state with no active catalogue, so it
 * needs no file and a failed load falls back to it.
 */
#include "platform/i18n/Catalogs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/Translate.h"

namespace sph {

namespace fs = std::filesystem;

namespace {

bool IsEnglish(std::string_view code) { return code == "en" || code.substr(0, 3) == "en_"; }

// A code is letters, digits and '_' only, so it can never name a path outside the locale folder.
bool SafeCode(std::string_view code) {
  return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

// Assets in /x/assets give /x/locale. The ".." is resolved on the text of the path, not on disk,
// so a linked assets folder counts where the link stands. When a step fails or the folder is
// missing, the build's folder is used.
fs::path LocaleDirFor(const fs::path& assetsDir) {
  std::error_code ec;
  if (!assetsDir.empty()) {
    fs::path beside = (fs::absolute(assetsDir, ec) / ".." / LOCALE_FOLDER).lexically_normal();
    if (!ec && fs::is_directory(beside, ec)) return beside;
  }
  return SPHAERA_LOCALE_DIR;
}

std::vector<std::string> CandidatesFor(std::string_view locale) {
  // Strip the encoding and the modifier: "de_DE.UTF-8@euro" → "de_DE".
  const size_t cut = locale.find_first_of(".@");
  std::string code(locale.substr(0, cut));
  std::replace(code.begin(), code.end(), '-', '_');
  if (code.empty()) return {};
  if (code == "C" || code == "POSIX") return {"en"};
  std::vector<std::string> out{code};
  // Cuts at the first underscore, so "zh-Hans-CN" gives zh_Hans_CN and zh with nothing between. A
  // code that starts with an underscore gets no second entry.
  const size_t underscore = code.find('_');
  if (underscore != std::string::npos && underscore > 0) out.push_back(code.substr(0, underscore));
  return out;
}

std::vector<std::string> SystemLanguages(const std::function<const char*(const char*)>& get) {
  std::vector<std::string> out;
  auto add = [&out](std::string_view entry) {
    for (std::string& c : CandidatesFor(entry))
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
  };
  // The locale the messages follow: the first of these that is set and not empty.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = get(name); v && *v) {
      locale = v;
      break;
    }
  // As gettext does, LANGUAGE is ignored when the locale is "C": a program run with LC_ALL=C shows English.
  const std::vector<std::string> localeCandidates = CandidatesFor(locale);
  // "C.UTF-8" becomes the single entry "en" although the name itself is not English, which marks
  // it as the C locale. "en_US" gives two entries, so LANGUAGE still counts there.
  const bool cLocale = localeCandidates.size() == 1 && localeCandidates[0] == "en" && !IsEnglish(locale);
  if (const char* list = get("LANGUAGE"); list && *list && !cLocale) {
    std::string_view rest(list);
    // "de_DE::fr" adds de_DE, de and fr: the empty entry between the colons yields no candidate.
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      add(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  add(locale);
  return out;
}

std::vector<std::string> BrowserLanguages(const std::vector<std::string>& tags) {
  std::vector<std::string> out;
  for (const std::string& tag : tags)
    for (std::string& c : CandidatesFor(tag))
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
  return out;
}

std::vector<std::string> AvailableLanguages(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".mo" && SafeCode(e.path().stem().string())) out.push_back(e.path().stem().string());
  // A directory lists its files in no particular order; sorting gives the same list on every
  // machine.
  std::sort(out.begin(), out.end());
  return out;
}

bool LoadCatalog(const fs::path& dir, const std::string& code) {
  // Cleared before anything can fail, so each early return below leaves English active and not the
  // previous language.
  SetActiveCatalog(nullptr, "");
  if (!SafeCode(code)) {
    Log::Error("language '" + code + "' is not a language code; English is shown");
    return false;
  }
  const fs::path file = dir / (code + ".mo");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("catalogue " + file.string() + " cannot be read; English is shown");
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  std::vector<std::string> dropped;
  // The catalogue copies the texts it keeps, so it does not depend on this temporary string.
  std::optional<MoCatalog> catalog = MoCatalog::Parse(bytes.str(), error, &dropped);
  if (!catalog) {
    Log::Error("catalogue " + file.string() + " refused: " + error + "; English is shown");
    return false;
  }
  for (const std::string& d : dropped) Log::Warning("catalogue " + file.string() + " leaves out " + d);
  // Without the folder, so the desktop and the browser build log the same line.
  Log::Info("language: " + code + " (" + std::to_string(catalog->size()) + " texts)");
  // Comes after the log line because the move takes the texts out of the catalogue whose size that
  // line reads.
  SetActiveCatalog(std::make_shared<MoCatalog>(std::move(*catalog)), code);
  return true;
}

std::string ApplyLanguage(const fs::path& dir, const std::vector<std::string>& candidates) {
  std::error_code ec;
  for (const std::string& code : candidates) {
    // Stops before looking for files: with the list en_US, de the player gets English even when
    // de.mo exists.
    if (IsEnglish(code)) break;
    // Tested here so that a language without a file is a plain log line; LoadCatalog would report
    // it as an error.
    if (!SafeCode(code) || !fs::is_regular_file(dir / (code + ".mo"), ec)) {
      Log::Info("language " + code + ": no catalogue");
      continue;
    }
    // A refused file does not end the search: if pt_BR.mo is broken, pt can still be chosen.
    if (LoadCatalog(dir, code)) return code;
  }
  SetActiveCatalog(nullptr, "");
  if (!candidates.empty() && !IsEnglish(candidates.front()) && candidates.front() != "en")
    Log::Info("language: English (no catalogue for " + candidates.front() + ")");
  return "en";
}

// The three sources are not joined. An override without a catalogue ends in English and does not
// fall through to the stored choice or the system's list.
std::vector<std::string> ChosenLanguages(const std::string& override, const std::string& stored,
                                         const std::vector<std::string>& system) {
  if (!override.empty()) return CandidatesFor(override);
  if (!stored.empty() && stored != SYSTEM_LANGUAGE) return CandidatesFor(stored);
  return system;
}

}  // namespace sph
