/*
 * Expands composite format text in a single left-to-right pass and passes the result to the
 * platform log; the development variant checks the mode first, so a silent call skips the
 * formatting.
 */
#include "core/DevLog.h"

#include "core/Constants.h"
#include "platform/Log.h"

std::string DevLog::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        i += 2;
        continue;
      }
      // "{digits}" is a placeholder; anything else is copied as it stands.
      size_t j = i + 1;
      size_t index = 0;
      bool tooBig = false;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        index = index * 10 + static_cast<size_t>(format[j] - '0');
        // The flag stays set once raised, so a digit run long enough to wrap the index cannot pass
        // as a small valid one.
        if (index > 1'000'000) tooBig = true;
        ++j;
      }
      if (j > i + 1 && j < format.size() && format[j] == '}' && !tooBig && index < args.size()) {
        out += args[index];
        i = j + 1;
        continue;
      }
      // Only the brace is consumed here; with one argument, "{7}" comes out unchanged because its
      // remaining characters go through the ordinary copy below.
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void DevLog::LogInfo(std::string_view format, std::vector<std::string> args) {
  sph::Log::Info(Format(format, args));
}

void DevLog::LogInfoDev(std::string_view format, std::vector<std::string> args) {
  if (Constants::MODE != Constants::DEBUG_MODE::DEV) return;
  sph::Log::Info(Format(format, args));
}
