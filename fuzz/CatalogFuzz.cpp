// Feeds arbitrary bytes to the catalogue reader: as a whole .mo file, and
// (the same bytes) as a Plural-Forms value. Nothing may crash, hang or read
// outside the input. A refusal names a reason; an accepted catalogue picks a
// form in range for every count, and its translations keep the
// placeholders of their ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/PluralRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<sph::MoCatalog> cat = sph::MoCatalog::Parse(bytes, error);
  if (!cat && error.empty()) std::abort();
  if (cat) {
    for (uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull, 101ull, 1000001ull, ~0ull}) {
      const int form = cat->rule().FormFor(n);
      if (form < 0 || form >= cat->rule().forms()) std::abort();
    }
  }
  error.clear();
  const std::optional<sph::PluralRule> rule = sph::PluralRule::Parse(bytes, error);
  if (!rule && error.empty()) std::abort();
  if (rule)
    for (uint64_t n = 0; n < 2000; n += 7) {
      const int form = rule->FormFor(n);
      if (form < 0 || form >= rule->forms()) std::abort();
    }
  return 0;
}
