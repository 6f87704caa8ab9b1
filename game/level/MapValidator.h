#pragma once
// Checks a parsed map resource before anything is translated. A map is
// untrusted input: every key the translation reads must be there with a type
// it can read, and nothing may make the course absurdly large. What the
// translation skips or ignores (unknown tags, tags in another case, pipe
// counts other than 1 to 3, balls on one- and three-pipe segments, extra
// keys) is not a problem.
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "level/MapProblem.h"

class MapValidator {
 public:
  // Finish cubes all finish segments of one map may lay together (each lays
  // its "offset" + 4). Shipped maps lay 4 to 7; the bound keeps a bad offset
  // from building millions of objects.
  static constexpr int MAX_FINISH_CUBES = 1024;

  // Every problem of the document, in document order; empty when it conforms.
  static std::vector<MapProblem> Validate(const nlohmann::json& document, std::string_view source);
};
