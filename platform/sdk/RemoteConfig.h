#pragma once
// The remote-config service as the game sees it: named values (texts; a
// number is its text) that the studio can change without a new build. The
// game gives each key a built-in fallback, the defaults file shipped under
// assets/ (a JSON object of names to texts or numbers) replaces those, and
// the service's fetched values would replace the defaults. A binding to a
// real service would replace the implementation behind these calls.
//
// This stand-in fetches nothing: its values are the defaults file's, and the
// command line may override a key (`--set KEY=VALUE` for a key the config
// knows). Source() tells where a value came from, so a caller can reject a
// bad override loudly and fall back quietly from a bad defaults file.
//
// The state is process-wide; it is set up before the first scene loads and
// only read afterwards.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sph {

class RemoteConfig {
 public:
  enum class Source { NONE, BUILT_IN, DEFAULTS_FILE, OVERRIDE };

  // Forgets every key (tests start with this).
  static void Reset();
  // The game's own fallback for `key`; a value from the file or an override stays.
  static void SetBuiltIn(const std::string& key, const std::string& value);

  // Reads the defaults file. A file that cannot be read, is not a JSON
  // object, or holds a value that is neither a text nor a number changes
  // nothing: false, with `error` naming the file and what is wrong.
  static bool LoadDefaults(const std::filesystem::path& file, std::string& error);
  // The same from the file's text (`name` is used in the error).
  static bool LoadDefaultsText(std::string_view json, const std::string& name, std::string& error);
  // The conventional defaults file under an assets folder.
  static std::filesystem::path DefaultsFileIn(const std::filesystem::path& assetsDir);

  static void Override(const std::string& key, const std::string& value);

  static bool Has(std::string_view key);
  static Source SourceOf(std::string_view key);
  static std::string GetString(std::string_view key, const std::string& fallback = "");
  // The value read as a finite number; nothing when absent or not a number.
  static std::optional<double> GetNumber(std::string_view key);

  // A number in [0, 1) fixed by the install id and the experiment's name: the
  // same install always lands in the same place of an experiment, and
  // different experiments split the installs independently.
  static double Bucket(uint64_t installId, std::string_view experiment);

 private:
  struct Value {
    std::string text;
    Source source = Source::NONE;
  };
  static std::map<std::string, Value, std::less<>>& Values();
};

}  // namespace sph
