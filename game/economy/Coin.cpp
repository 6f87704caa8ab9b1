#include "economy/Coin.h"

#include <charconv>
#include <string>

#include "core/PrefKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/Text.h"

namespace {

// The label holds a decimal integer written by the game; anything else reads
// as 0 so the count still ends on the stored gold.
int ShownNumber(const sph::Text* label) {
  if (!label) return 0;
  int value = 0;
  const std::string& s = label->text;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    if (!s.empty()) sph::Log::Warning("Coin: label reads \"" + s + "\", counting from 0");
    return 0;
  }
  return value;
}

}  // namespace

void Coin::Awake() { instance = this; }

void Coin::IncrGoldAnimation() {
  start = ShownNumber(text.Get());
  end = sph::Prefs::GetInt(PrefKeys::GOLD, 0);
  // 64-bit difference: a wallet near the 32-bit limits cannot overflow it.
  const long long diff = static_cast<long long>(end) - start;
  const int delta = jump != 0 ? static_cast<int>(diff / jump) : 0;  // truncates toward zero
  result = start;
  StartCoroutine(Count(start, delta, jump, end));
}

sph::Routine Coin::Count(int from, int delta, int steps, int last) {
  // Each count keeps its own running value, so two counts on the label do
  // not add into each other; the one that ends last leaves its final value.
  int value = from;
  for (int i = 0; i < steps; ++i) {
    value += delta;
    result = value;
    Show(result);
    co_await sph::WaitSeconds(STEP_SECONDS);
  }
  result = last;
  Show(result);
}

void Coin::Show(int value) {
  if (text) text->text = std::to_string(value);
}
