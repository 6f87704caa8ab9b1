/*
 * Builds one rich-text log line and hands it to the platform log. Log checks the build kind, lets
 * FormatLine assemble the text, then picks the output by severity. FormatLine reads no clock
 * itself, so the frame number must be passed in.
 */
#include "core/LogUtil.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

const std::map<std::string, std::string, std::less<>>& LogUtil::ColorDatabase() {
  // Built on the first call and kept until the program ends, so the returned reference and the
  // text views taken from it stay valid.
  static const std::map<std::string, std::string, std::less<>> colors = {
      {"blue", "#5883edff"},      {"cyan", "#00ffffff"},  {"green", "#4dd14dff"},   {"gray", "#808080ff"},
      {"grey", "#808080ff"},      {"lightblue", "#add8e6ff"}, {"lime", "#00ff00ff"}, {"magenta", "#ff00ffff"},
      {"olive", "#9e9e4bff"},     {"orange", "#ffa500ff"}, {"red", "#ff0000ff"},    {"white", "#ffffffff"},
      {"yellow", "#ffff00ff"},
  };
  return colors;
}

std::string LogUtil::FormatLine(std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform,
                                bool _IncludeFrameCount, uint64_t frame) {
  std::string line;
  if (_IncludeFrameCount) line += "[" + std::to_string(frame) + "] ";
  const auto& colors = ColorDatabase();
  auto it = colors.find(_Color);
  line += "<color=\"";
  // An unknown name writes the word itself, which the console reads as white.
  line += it != colors.end() ? std::string_view(it->second) : std::string_view("white");
  line += "\">";
  line += _Text;
  line += "</color>";
  if (_Transform) {
    const std::string tagged = "<i>\"" + _Transform->gameObject()->name() + "</i>\"";
    constexpr std::string_view MARK = "$t";
    if (line.find(MARK) != std::string::npos) {
      std::string out;
      size_t from = 0;
      // With the text "a $t b" and an object named Ball, the part before the mark is copied, then
      // the tag, and from moves two characters on, past the mark; the rest is added after the
      // loop.
      for (size_t at; (at = line.find(MARK, from)) != std::string::npos; from = at + MARK.size()) {
        out.append(line, from, at - from);
        out += tagged;  // never rescanned, so a name holding "$t" stays as it is
      }
      out.append(line, from, std::string::npos);
      line = std::move(out);
    } else {
      line += "\t{" + tagged + "}";
    }
  }
  return line;
}

void LogUtil::Log(Severity _Severity, std::string_view _Color, std::string_view _Text, const sph::Transform* _Transform,
                  bool _IncludeFrameCount) {
  // Checked first, so other builds skip the formatting and never read the transform.
  if (!sph::Log::IsDevelopmentBuild()) return;
  const std::string line = FormatLine(_Color, _Text, _Transform, _IncludeFrameCount, sph::Time::frameCount());
  switch (_Severity) {
    case Severity::Error: sph::Log::Error(line); break;
    case Severity::Warning: sph::Log::Warning(line); break;
    default: sph::Log::Info(line); break;
  }
}
