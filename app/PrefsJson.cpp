#include "app/PrefsJson.h"

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"

namespace sph_app {

std::string PrefsAsJson() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, typed] : sph::Prefs::Dump()) {
    if (typed.rfind("int ", 0) == 0)
      out[key] = sph::Prefs::GetInt(key);
    else
      out[key] = sph::Prefs::GetString(key);
  }
  // Texts are stored byte for byte; bytes that are not UTF-8 are replaced
  // rather than failing the whole dump.
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sph_app
