#pragma once
// Developer log lines in a named colour, optionally prefixed with the frame
// number and tagged with a scene object's name. Written only in development
// builds of the engine (sph::Log::IsDevelopmentBuild); otherwise every call
// returns at once.
//
// Line: ["[" frame "] "] <color="COLOUR">TEXT</color>, where COLOUR is the
// colour's hexadecimal text, or the word white for an unknown name. With an
// object N, every "$t" in the line becomes <i>"N</i>"; with no "$t" the line
// gets a tab and {<i>"N</i>"} appended.
//
// Overloads: the flag is accepted only as a real bool (a template constrained
// to bool), so Log("red", "x") takes (colour, text) and never turns the
// string literal into a flag; the object is a const sph::Transform*.
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sph {
class Transform;
}

class LogUtil {
 public:
  enum class Severity : int32_t { Normal = 0, Warning = 1, Error = 2 };

  static constexpr std::string_view DEFAULT_COLOR = "white";
  static constexpr bool DEFAULT_INCLUDE_FRAMECOUNT = false;
  static constexpr const sph::Transform* DEFAULT_TRANSFORM = nullptr;

  // Colour name → hexadecimal colour text ("red" → "#ff0000ff"); exact, case-sensitive names.
  static const std::map<std::string, std::string, std::less<>>& ColorDatabase();

  // The core operation; the families below fill the missing arguments from the defaults.
  static void Log(Severity _Severity, std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform,
                  bool _IncludeFrameCount);
  // The line the core operation writes (frame number passed in).
  static std::string FormatLine(std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform,
                                bool _IncludeFrameCount, uint64_t frame);

#define SPH_LOGUTIL_FAMILY(NAME, SEVERITY)                                                                          \
  static void NAME(std::string_view _Text) {                                                                        \
    Log(SEVERITY, DEFAULT_COLOR, _Text, DEFAULT_TRANSFORM, DEFAULT_INCLUDE_FRAMECOUNT);                             \
  }                                                                                                                 \
  static void NAME(std::string_view _Color, std::string_view _Text) {                                               \
    Log(SEVERITY, _Color, _Text, DEFAULT_TRANSFORM, DEFAULT_INCLUDE_FRAMECOUNT);                                    \
  }                                                                                                                 \
  template <std::same_as<bool> B>                                                                                   \
  static void NAME(std::string_view _Color, std::string_view _Text, B _IncludeFrameCount) {                         \
    Log(SEVERITY, _Color, _Text, DEFAULT_TRANSFORM, _IncludeFrameCount);                                            \
  }                                                                                                                 \
  static void NAME(std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform) {             \
    Log(SEVERITY, _Color, _Text, _Transform, DEFAULT_INCLUDE_FRAMECOUNT);                                           \
  }                                                                                                                 \
  template <std::same_as<bool> B>                                                                                   \
  static void NAME(std::string_view _Text, B _IncludeFrameCount) {                                                 \
    Log(SEVERITY, DEFAULT_COLOR, _Text, DEFAULT_TRANSFORM, _IncludeFrameCount);                                     \
  }                                                                                                                 \
  static void NAME(std::string_view _Text, const sph::Transform* _Transform) {                                      \
    Log(SEVERITY, DEFAULT_COLOR, _Text, _Transform, DEFAULT_INCLUDE_FRAMECOUNT);                                    \
  }                                                                                                                 \
  template <std::same_as<bool> B>                                                                                   \
  static void NAME(std::string_view _Text, const sph::Transform* _Transform, B _IncludeFrameCount) {                \
    Log(SEVERITY, DEFAULT_COLOR, _Text, _Transform, _IncludeFrameCount);                                            \
  }                                                                                                                 \
  static void NAME(const sph::Transform* _Transform, std::string_view _Text) {                                      \
    Log(SEVERITY, DEFAULT_COLOR, _Text, _Transform, DEFAULT_INCLUDE_FRAMECOUNT);                                    \
  }                                                                                                                 \
  template <std::same_as<bool> B>                                                                                   \
  static void NAME(std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform,               \
                   B _IncludeFrameCount) {                                                                          \
    Log(SEVERITY, _Color, _Text, _Transform, _IncludeFrameCount);                                                   \
  }

  SPH_LOGUTIL_FAMILY(Log, Severity::Normal)
  SPH_LOGUTIL_FAMILY(LogWarning, Severity::Warning)
  SPH_LOGUTIL_FAMILY(LogError, Severity::Error)
#undef SPH_LOGUTIL_FAMILY
};
