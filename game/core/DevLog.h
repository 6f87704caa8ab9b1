#pragma once
// Formatted information lines for the platform log. Formats are composite:
// "{0}", "{1}" ... stand for the arguments in order, "{{" and "}}" write a
// single brace. A placeholder whose argument is missing is written as it
// stands, so a wrong call shows up in the log instead of losing the line.
#include <string>
#include <string_view>
#include <vector>

class DevLog {
 public:
  // Always written.
  static void LogInfo(std::string_view format, std::vector<std::string> args = {});
  // Written only while Constants::MODE is DEV.
  static void LogInfoDev(std::string_view format, std::vector<std::string> args = {});

  static std::string Format(std::string_view format, const std::vector<std::string>& args);
};
