/*
 * Passes log lines to standard error and to the registered sinks. Settings and sinks sit in one
 * shared state behind a mutex; Write copies what it needs under the lock and delivers afterwards.
 * LogCapture is a sink that lasts as long as the object and stores lines for searching.
 */
#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace sph {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextHandle = 1;
  bool echo = true;
  bool development = false;
};

LogState& State() {
  // Built on first use, so logging also works while other files' statics are being initialized.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "[info] ";
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The sinks run from this copy with the mutex released, because a sink that logs or adds a sink
  // would otherwise lock it a second time on the same thread.
  std::map<int, Sink> sinks;
  bool echo;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    echo = s.echo;
  }
  if (echo) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  LogLine line{level, std::string(text)};
  for (auto& [handle, sink] : sinks) sink(line);
}

bool Log::IsDevelopmentBuild() {
  std::lock_guard lock(State().mutex);
  return State().development;
}

void Log::SetDevelopmentBuild(bool on) {
  std::lock_guard lock(State().mutex);
  State().development = on;
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Handles count up and are not reused, so the map's order is also the order of registration.
  int handle = State().nextHandle++;
  State().sinks.emplace(handle, std::move(sink));
  return handle;
}

void Log::RemoveSink(int handle) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(handle);
}

LogCapture::LogCapture() {
  handle_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

// The sink holds `this`, so it is removed before lines_ is destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(handle_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace sph
