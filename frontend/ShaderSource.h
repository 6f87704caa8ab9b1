#pragma once
// Shader bodies are written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the first line differs between desktop and phone (and
// fragment stages share the helpers that WithVersion puts before them).
#include <string>
#include <string_view>

namespace sph {

class ShaderSource {
 public:
  enum Stage { VERTEX, FRAGMENT };
  static std::string WithVersion(std::string_view body, Stage stage, bool es);

  // Prepended to every fragment stage: RoadPatternShade(world, kind, period,
  // contrast), the road surfaces' patterns.
  static const char* const ROAD_PATTERN;
  static const char* const LIT_VERTEX;
  static const char* const LIT_FRAGMENT;
  static const char* const UI_VERTEX;
  static const char* const UI_FRAGMENT;
};

}  // namespace sph
