#pragma once
// The settings store as one JSON object, keys sorted, whole numbers as
// numbers and texts as strings (what `--dump-prefs` prints).
#include <string>

namespace sph_app {

std::string PrefsAsJson();

}  // namespace sph_app
