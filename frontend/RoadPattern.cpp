#include "frontend/RoadPattern.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace sph {

RoadPattern RoadPattern::For(std::string_view name) {
  RoadPattern p;
  if (name.empty()) return p;
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  uint32_t h = 2166136261u;  // FNV-1a, steady across runs
  for (unsigned char c : n) h = (h ^ c) * 16777619u;

  if (n.find("stripe") != std::string::npos) p.kind = RoadPatternKind::STRIPES;
  else if (n.find("check") != std::string::npos) p.kind = RoadPatternKind::CHECKER;
  else if (n.find("asphalt") != std::string::npos || n.find("road") != std::string::npos) p.kind = RoadPatternKind::ASPHALT;
  else p.kind = static_cast<RoadPatternKind>(1 + h % 3u);

  const float a = static_cast<float>((h >> 8) % 1000u) / 1000.0f, b = static_cast<float>((h >> 18) % 1000u) / 1000.0f;
  switch (p.kind) {
    case RoadPatternKind::STRIPES: p.period = 1.0f + 2.0f * a; p.contrast = 0.15f + 0.2f * b; break;
    case RoadPatternKind::CHECKER: p.period = 1.0f + 3.0f * a; p.contrast = 0.12f + 0.2f * b; break;
    default: p.period = 0.5f + 1.0f * a; p.contrast = 0.08f + 0.12f * b; break;
  }
  return p;
}

}  // namespace sph
