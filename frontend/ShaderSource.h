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
  // The lit fragment shader cut down to one path: 0 flat colour, 1 lit,
  // 2 + a RoadPatternKind - 1 lit under that pattern.
  static constexpr int LIT_PATH_COUNT = 5;
  static std::string LitFragment(int path);
  static const char* const LABEL_VERTEX;
  static const char* const LABEL_FRAGMENT;
  static const char* const UI_VERTEX;
  static const char* const UI_FRAGMENT;
  // The interface fragment shader cut down to one path of an item.
  enum UiPath { UI_SHAPE, UI_FILLED_SHAPE, UI_PATTERNED_SHAPE, UI_TEXT, UI_OUTLINED_TEXT, UI_PATH_COUNT };
  static std::string UiFragment(UiPath path);
};

}  // namespace sph
