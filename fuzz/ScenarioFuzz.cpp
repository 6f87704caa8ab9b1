// Feeds arbitrary text to the scenario language's parser. Nothing may crash,
// hang or throw; a script it accepts has every command on a real line, in
// order, with the numbers each command needs in range, and a script it
// refuses names the line at fault in one line of text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"

namespace {

using Kind = sph_app::ScenarioCommand::Kind;

bool Fraction(float f) { return f >= 0.0f && f <= 1.0f; }

bool InRange(const sph_app::ScenarioCommand& c) {
  if (!std::isfinite(c.seconds) || c.seconds < 0) return false;
  switch (c.kind) {
    case Kind::WAIT_UNTIL_SHOWN:
    case Kind::WAIT_UNTIL_HIDDEN:
      return c.seconds > 0 && !c.name.empty();
    case Kind::WAIT_UNTIL_FINISHED:
      return c.seconds > 0;
    case Kind::PRESS:
      return Fraction(c.from.x) && Fraction(c.from.y);
    case Kind::DRAG:
      return Fraction(c.from.x) && Fraction(c.from.y) && Fraction(c.to.x) && Fraction(c.to.y);
    case Kind::TAP:
      return !c.name.empty();
    case Kind::SET:
    case Kind::EXPECT_PREF:
      return !c.name.empty() && !c.value.empty();
    case Kind::EXPECT_BALL:
    case Kind::EXPECT_ON_CUBE:
      return c.ball >= 2 && c.ball <= 2048 && (c.ball & (c.ball - 1)) == 0;
    default:
      return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<sph_app::ScenarioCommand> script;
  std::string error;
  if (!sph_app::ParseScenario(text, script, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  // getline counts a last line without its newline too.
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  int previous = 0;
  for (const auto& c : script) {
    if (c.line <= previous || c.line > lines) __builtin_trap();
    if (!InRange(c)) __builtin_trap();
    previous = c.line;
  }
  return 0;
}
