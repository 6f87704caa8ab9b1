/*
 * Keeps one process-wide state of settings, events, user properties and the open log file, guarded
 * by one mutex. Both LogEvent overloads go through Record, which stamps the event, attaches the
 * current user properties, writes the JSON line and then stores the event. A dependency check
 * hands a copy of the settings to the current engine's AnalyticsCheckScheduler, so a later
 * Configure does not change a check already started. ParseConfig only fills the caller's Config;
 * Configure puts it into effect.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/sdk/AnalyticsCheckScheduler.h"

namespace sph {
namespace {

struct SdkState {
  std::mutex mutex;
  AnalyticsSdk::Config config;
  std::vector<AnalyticsSdk::LoggedEvent> events;
  std::map<std::string, std::string> userProperties;
  std::filesystem::path logPath;
  std::ofstream logFile;
};

SdkState& State() {
  static SdkState state;
  return state;
}

// The caller must hold the mutex, which is not recursive. close() does not reset the stream's
// error bits, so clear() drops what a failed write left behind; the empty path then tells LogFile
// that no file is set.
void CloseLocked(SdkState& s) {
  if (s.logFile.is_open()) s.logFile.close();
  s.logFile.clear();
  s.logPath.clear();
}

void Record(std::string_view name, std::vector<AnalyticsSdk::Parameter> parameters) {
  if (name.empty()) {
    Log::Error("Analytics: an event without a name was refused");
    return;
  }
  AnalyticsSdk::LoggedEvent event{std::string(name), std::move(parameters), Time::frameCount(),
                                  Time::realtimeSinceStartup(), WallClock::NowUnixSeconds()};
  // Filled only when a write fails, so that the error is logged after the mutex is released.
  std::string failedPath;
  {
    SdkState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied into each event, so a later SetUserProperty does not alter events already logged; the
    // map yields them sorted by name.
    for (const auto& [k, v] : s.userProperties) event.userProperties.push_back({k, v});
    if (s.logFile.is_open()) {
      s.logFile << AnalyticsSdk::ToJsonLine(event) << '\n';
      s.logFile.flush();
      // The path is saved first because CloseLocked empties it. The event is still stored below,
      // and later events skip the file because it is no longer open.
      if (!s.logFile) {
        failedPath = s.logPath.string();
        CloseLocked(s);
      }
    }
    s.events.push_back(std::move(event));
  }
  if (!failedPath.empty())
    Log::Error("Analytics: writing the event log '" + failedPath + "' failed; events are kept in memory only");
}

}  // namespace

AnalyticsDependencyStatus AnalyticsDependencyStatus::Failure(std::string name) {
  return {false, name.empty() ? std::string("UnavailableOther") : std::move(name)};
}

void AnalyticsSdk::Configure(Config config) {
  std::lock_guard lock(State().mutex);
  State().config = std::move(config);
}

AnalyticsSdk::Config AnalyticsSdk::CurrentConfig() {
  std::lock_guard lock(State().mutex);
  return State().config;
}

void AnalyticsSdk::Reset() {
  SdkState& s = State();
  std::lock_guard lock(s.mutex);
  s.config = Config{};
  s.events.clear();
  s.userProperties.clear();
  CloseLocked(s);
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(CheckCallback callback) {
  Config config = CurrentConfig();
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    Log::Error("Analytics: dependency check started without an engine; reporting NoEngine");
    if (callback) callback(AnalyticsDependencyStatus::Failure("NoEngine"));
    return;
  }
  // The first check on an engine adds the scheduler and later ones reuse it.
  auto* scheduler = engine->GetSystem<AnalyticsCheckScheduler>();
  if (!scheduler) scheduler = engine->AddSystem<AnalyticsCheckScheduler>(*engine);
  scheduler->Schedule(std::move(callback), config.checkOutcome, config.checkDelaySeconds,
                      config.completeOnWorkerThread);
}

std::shared_ptr<const AnalyticsApp> AnalyticsSdk::DefaultApp() {
  static const auto app = std::make_shared<const AnalyticsApp>(AnalyticsApp{"default"});
  return app;
}

void AnalyticsSdk::LogEvent(std::string_view name) { Record(name, {}); }

void AnalyticsSdk::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
  Record(name, std::move(parameters));
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(State().mutex);
  if (value.empty())
    State().userProperties.erase(name);
  else
    State().userProperties[name] = value;
}

std::vector<AnalyticsSdk::Parameter> AnalyticsSdk::UserProperties() {
  std::lock_guard lock(State().mutex);
  std::vector<Parameter> out;
  for (const auto& [k, v] : State().userProperties) out.push_back({k, v});
  return out;
}

std::vector<AnalyticsSdk::LoggedEvent> AnalyticsSdk::LoggedEvents() {
  std::lock_guard lock(State().mutex);
  return State().events;
}

void AnalyticsSdk::ClearLoggedEvents() {
  std::lock_guard lock(State().mutex);
  State().events.clear();
}

// The old file is closed before the new one is tried, so a failed open leaves no log file at all
// rather than the previous one.
bool AnalyticsSdk::SetLogFile(const std::filesystem::path& file) {
  SdkState& s = State();
  {
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.logFile.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (s.logFile.is_open()) {
      s.logPath = file;
      return true;
    }
    s.logFile.clear();
  }
  Log::Error("Analytics: cannot open the event log '" + file.string() + "'; events are kept in memory only");
  return false;
}

void AnalyticsSdk::CloseLogFile() {
  std::lock_guard lock(State().mutex);
  CloseLocked(State());
}

std::filesystem::path AnalyticsSdk::LogFile() {
  std::lock_guard lock(State().mutex);
  return State().logPath;
}

std::filesystem::path AnalyticsSdk::LogFileIn(const std::filesystem::path& dataDir) {
  return dataDir / "analytics.jsonl";
}

std::string AnalyticsSdk::ToJsonLine(const LoggedEvent& event) {
  nlohmann::ordered_json line;
  line["t"] = event.realSeconds;
  line["unix"] = event.unixSeconds;
  line["event"] = event.name;
  auto params = nlohmann::ordered_json::array();
  // Each parameter becomes a two-element array such as ["level","3"], so repeated names and their
  // order survive, which an object keyed by name would lose.
  for (const auto& p : event.parameters) params.push_back({p.name, p.value});
  line["params"] = std::move(params);
  if (!event.userProperties.empty()) {
    auto user = nlohmann::ordered_json::object();
    for (const auto& p : event.userProperties) user[p.name] = p.value;
    line["user"] = std::move(user);
  }
  // Names and values come from game code and ad units; bytes that are not
  // UTF-8 become U+FFFD rather than losing the line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads into a local Config and assigns out only on success, so a failed parse leaves the caller's
// settings as they were. Settings the text omits keep the Config defaults, such as the 0.5 second
// delay. "fail:Busy:2,thread" first loses its suffix, then splits into fail, Busy and 2: the
// failure Busy after 2 seconds on a worker thread.
bool AnalyticsSdk::ParseConfig(std::string_view text, Config& out, std::string& error) {
  Config c;
  constexpr std::string_view THREAD = ",thread";
  if (text.size() >= THREAD.size() && text.substr(text.size() - THREAD.size()) == THREAD) {
    c.completeOnWorkerThread = true;
    text.remove_suffix(THREAD.size());
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // Empty fields are kept, so parts has at least one entry. "ok:" splits into "ok" and "", and
    // readDelay refuses the empty delay instead of using the default.
    size_t colon = text.find(':', start);
    parts.emplace_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  auto readDelay = [&](const std::string& s) {
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // Parsing must reach the end of the text, so "2s" is refused. The negated range test also
    // refuses NaN, for which both comparisons are false.
    if (s.empty() || end != s.c_str() + s.size() || !(d >= 0.0 && d <= 600.0)) {
      error = "the analytics check delay must be seconds from 0 to 600, not '" + s + "'";
      return false;
    }
    c.checkDelaySeconds = d;
    return true;
  };
  if (parts[0] == "ok" && parts.size() <= 2) {
    c.checkOutcome = AnalyticsDependencyStatus::Available();
    if (parts.size() == 2 && !readDelay(parts[1])) return false;
  } else if (parts[0] == "fail" && parts.size() <= 3) {
    c.checkOutcome = AnalyticsDependencyStatus::Failure(parts.size() == 3 ? parts[1] : "UnavailableOther");
    // With two parts the second is read as the delay, never as a status: "fail:3" is
    // UnavailableOther after 3 seconds.
    if (parts.size() >= 2 && !readDelay(parts.back())) return false;
  } else {
    error = "the analytics check reads ok[:DELAY] or fail[:STATUS][:DELAY] (optionally ,thread), not '" +
            std::string(text) + "'";
    return false;
  }
  out = c;
  return true;
}

}  // namespace sph
