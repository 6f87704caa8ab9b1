#pragma once
// The plural rule of a catalogue, from the "Plural-Forms:" line of its header:
//   nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);
// The expression is C's integer arithmetic on one variable `n`: literals,
// parentheses, ! * / % + - < <= > >= == != && || and ?: . It is parsed into a
// small tree and evaluated by us; nothing else is ever run. A header is
// untrusted input (it comes from a file), so a rule is refused when it is
// longer than MAX_TEXT, nests deeper than MAX_DEPTH, names anything but `n`,
// divides by zero or picks a form outside 0 … nplurals-1 for a count in
// 0 … CHECKED_COUNTS (every published rule repeats its pattern well before).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sph {

class PluralRule {
 public:
  static constexpr size_t MAX_TEXT = 512;
  static constexpr int MAX_DEPTH = 32;
  static constexpr int MAX_FORMS = 6;
  static constexpr uint64_t CHECKED_COUNTS = 1000;

  // English's rule: two forms, the first for one.
  PluralRule();
  // Parses a whole "Plural-Forms" value ("nplurals=…; plural=…;"). nullopt and
  // `error` set when it is refused.
  static std::optional<PluralRule> Parse(std::string_view value, std::string& error);

  int forms() const { return forms_; }
  // The form for count n: always in 0 … forms()-1 (a count past the checked
  // range whose expression divides by zero or runs out of range gets form 0
  // or the last form).
  int FormFor(uint64_t n) const;

  struct Node;

 private:
  int forms_ = 2;
  std::shared_ptr<const Node> root_;  // empty: English's n != 1
};

}  // namespace sph
