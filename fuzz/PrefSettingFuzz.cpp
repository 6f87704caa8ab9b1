// Feeds arbitrary text to the parser of `--set KEY=VALUE`. Nothing may
// crash or throw. What it accepts must mean what it says: the key is the text
// before the first '=', and the value is either the rest as text or, for a
// whole number that fits 32 bits, that number (it prints back to the same
// digits, sign aside).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sph_app::PrefSetting setting;
  std::string error;
  const size_t eq = text.find('=');
  if (!sph_app::ParsePrefSetting(text, setting, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (eq == std::string_view::npos || eq == 0 || setting.key != text.substr(0, eq)) __builtin_trap();
  const std::string_view value = text.substr(eq + 1);
  if (const auto* n = std::get_if<int32_t>(&setting.value)) {
    // The digits as written, without a leading '+' and leading zeros.
    std::string_view digits = value;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    std::string printed = std::to_string(*n);
    if (printed[0] == '-') printed.erase(0, 1);
    if (printed != digits || (*n < 0 && !negative)) __builtin_trap();
  } else if (std::get<std::string>(setting.value) != value) {
    __builtin_trap();
  }
  return 0;
}
