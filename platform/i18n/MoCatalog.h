#pragma once
// A compiled message catalogue (.mo, as msgfmt writes it), read by us so the
// desktop and the browser build translate alike. The file is untrusted: every
// count, length and offset is checked against its size, strings must end in
// their NUL inside the file, the header's charset must be UTF-8 and its
// Plural-Forms must pass PluralRule. Either byte order is read (the magic
// number tells which). A translation that drops or adds a `{N}` placeholder
// of its id is left out (the English id shows), so a filled text never loses
// its number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/i18n/PluralRule.h"

namespace sph {

class MoCatalog {
 public:
  static constexpr uint32_t MAGIC = 0x950412de;
  static constexpr size_t MAX_BYTES = 16u << 20;  // a catalogue of ours is a few kilobytes

  // nullopt and `error` set when the file is refused. `dropped` (when given)
  // receives the ids whose translation was left out, with the reason.
  static std::optional<MoCatalog> Parse(std::string_view bytes, std::string& error,
                                        std::vector<std::string>* dropped = nullptr);

  // The translation of `id`, or nullptr when the catalogue has none.
  const std::string* Find(std::string_view id) const;
  // The form of the plural entry (`id`, `plural`) for count n, or nullptr.
  const std::string* FindPlural(std::string_view id, uint64_t n) const;

  const PluralRule& rule() const { return rule_; }
  size_t size() const { return singles_.size() + plurals_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> singles_;
  std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> plurals_;  // by singular id
  PluralRule rule_;
};

// The `{N}` placeholders of a text, in order of appearance, sorted and unique.
std::vector<int> Placeholders(std::string_view text);

}  // namespace sph
