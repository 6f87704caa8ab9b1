/*
 * Maps a texture name to a pattern in two steps: an exact match in a fixed table, which also
 * supplies a colour, then a fallback that derives kind, period and contrast from the name and
 * leaves the colour unset. The name is lowercased first, so both steps ignore case. An empty name
 * returns the default before either step.
 */
#include "frontend/RoadPattern.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

namespace sph {

namespace {

struct Surface {
  std::string_view name;
  RoadPattern pattern;
};

// Stripes run across the road, so they stream past the rolling ball.
const std::array<Surface, 6> SURFACES = {{
    {"road_asphalt", {RoadPatternKind::ASPHALT, 1.0f, 0.22f, glm::vec3(0.30f, 0.31f, 0.34f)}},
    {"road_grass", {RoadPatternKind::STRIPES, 4.0f, 0.22f, glm::vec3(0.36f, 0.72f, 0.28f)}},
    {"road_sand", {RoadPatternKind::ASPHALT, 0.6f, 0.16f, glm::vec3(0.93f, 0.80f, 0.52f)}},
    {"road_ice", {RoadPatternKind::CHECKER, 6.0f, 0.10f, glm::vec3(0.72f, 0.90f, 1.00f)}},
    {"road_neon", {RoadPatternKind::STRIPES, 1.5f, 0.60f, glm::vec3(0.96f, 0.22f, 0.82f)}},
    {"road_brick", {RoadPatternKind::CHECKER, 2.4f, 0.30f, glm::vec3(0.76f, 0.34f, 0.24f)}},
}};

}  // namespace

RoadPattern RoadPattern::For(std::string_view name) {
  RoadPattern p;
  if (name.empty()) return p;
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Surface& s : SURFACES)
    if (n == s.name) return s.pattern;

  uint32_t h = 2166136261u;  // FNV-1a, steady across runs
  for (unsigned char c : n) h = (h ^ c) * 16777619u;
  // The first word found wins, so "road_check" is a checker though it also contains "road". With
  // none of them, 1 + h % 3 gives 1 to 3, never NONE.
  if (n.find("stripe") != std::string::npos) p.kind = RoadPatternKind::STRIPES;
  else if (n.find("check") != std::string::npos) p.kind = RoadPatternKind::CHECKER;
  else if (n.find("asphalt") != std::string::npos || n.find("road") != std::string::npos) p.kind = RoadPatternKind::ASPHALT;
  else p.kind = static_cast<RoadPatternKind>(1 + h % 3u);

  // Both lie in 0 to 0.999; stripes with a = 0.5 and b = 0.5 get period 2.0 and contrast 0.25.
  const float a = static_cast<float>((h >> 8) % 1000u) / 1000.0f, b = static_cast<float>((h >> 18) % 1000u) / 1000.0f;
  switch (p.kind) {
    case RoadPatternKind::STRIPES: p.period = 1.0f + 2.0f * a; p.contrast = 0.15f + 0.2f * b; break;
    case RoadPatternKind::CHECKER: p.period = 1.0f + 3.0f * a; p.contrast = 0.12f + 0.2f * b; break;
    default: p.period = 0.5f + 1.0f * a; p.contrast = 0.08f + 0.12f * b; break;
  }
  return p;
}

}  // namespace sph
