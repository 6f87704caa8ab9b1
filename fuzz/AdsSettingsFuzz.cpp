// Feeds arbitrary text to the parser of `--ads SETTINGS` (and of the scenario
// language's ad lines). Nothing may crash or throw. A refusal names a reason
// and leaves the settings as they were; what it accepts stays in range, and
// reading the same text again gives the same settings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AdNetwork.h"

namespace {

bool Same(const sph::AdBehaviour& a, const sph::AdBehaviour& b) {
  return a.fill == b.fill && a.fillChance == b.fillChance && a.latencySeconds == b.latencySeconds &&
         a.lengthSeconds == b.lengthSeconds && a.watch == b.watch && a.closeAfterSeconds == b.closeAfterSeconds &&
         a.showError == b.showError && a.precision == b.precision && a.paidMicros == b.paidMicros;
}

bool InRange(const sph::AdBehaviour& b) {
  const auto within = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  return within(b.fillChance, 0, 1) && within(b.latencySeconds, 0, 600) && within(b.lengthSeconds, 0.1, 600) &&
         within(b.closeAfterSeconds, 0, 600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sph::AdBehaviour before;
  sph::AdBehaviour b = before;
  std::optional<bool> net;
  std::string error;
  if (!sph::AdNetwork::ParseSettings(text, b, net, error)) {
    if (error.empty() || !Same(b, before) || net) __builtin_trap();
    return 0;
  }
  if (!InRange(b)) __builtin_trap();
  sph::AdBehaviour again = before;
  std::optional<bool> netAgain;
  if (!sph::AdNetwork::ParseSettings(text, again, netAgain, error) || !Same(again, b) || netAgain != net)
    __builtin_trap();
  return 0;
}
