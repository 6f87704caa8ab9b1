#pragma once
// The player's language for the whole run: configured once at start-up with
// the locale folder, the `--lang` override and the system's list, applied
// from the stored choice, and switched by the settings panels.
//
// Choices are "system" (follow the system's list), "en", then every
// catalogue found, in code order. Choosing one stores it in the settings
// ("language") and activates it at once: every label reads its text through
// the active catalogue when it is drawn, so nothing needs rebuilding. A
// choice made in the settings also ends a `--lang` override for the run.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sph {

class PlayerLanguage {
 public:
  using Listener = std::function<void(const std::string& code)>;

  static void Configure(std::filesystem::path localeDir, std::string override, std::vector<std::string> system);
  // Resolves and activates the language; returns its code ("en", "de" …) and tells the listener.
  static std::string Apply();
  // Called with the active code after every Apply (analytics keep it as a user property).
  static void SetListener(Listener listener);

  // "system", "en", then the codes of the catalogues in the locale folder.
  static std::vector<std::string> Choices();
  // The stored choice, "system" when none (or an unknown one) is stored.
  static std::string Stored();
  // Stores `choice` (one of Choices()) and applies it; false for anything else.
  static bool Choose(const std::string& choice);
  // The choice after the stored one, wrapping round: what a tap on the switch picks.
  static std::string Next();

  // The system's list on this platform: the environment on the desktop, the
  // browser's navigator.languages in the page.
  static std::vector<std::string> SystemList();

  // A language's name in itself ("Deutsch", "日本語"); the code for one we do not know.
  static std::string NameOf(const std::string& code);
};

}  // namespace sph
