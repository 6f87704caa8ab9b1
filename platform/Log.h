#pragma once
// The platform log: three channels (information, warning, error) written to
// standard error and to any number of sinks. Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sph {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Development builds of the engine render coloured console lines; release
  // builds skip them. Off unless the app or a test turns it on.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool on);

  // Echo to standard error (on by default; the headless runner may quiet it).
  static void SetEcho(bool on);

  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);  // returns a handle for RemoveSink
  static void RemoveSink(int handle);
};

// Collects every line written while it lives. Not thread-safe; the game logs
// from the main thread only.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int handle_;
};

}  // namespace sph
