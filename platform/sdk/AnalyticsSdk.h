#pragma once
// The analytics service as the game sees it: an asynchronous check that the
// service's dependencies are present (it must succeed before events are
// logged), the service's default app, and logging an event by name, with or
// without text parameters. A binding to a real analytics service would replace
// the implementation behind these calls.
//
// This implementation is driven by settings (Config) so that tests and
// scenarios choose the outcome and the latency of the dependency check, and
// whether its completion arrives on the frame thread or on another thread.
// Every logged event is kept in memory in order (LoggedEvents) and, when a log
// file is set, appended to it as one JSON line:
//   {"t": <real seconds since start>, "unix": <UTC seconds>, "event": "<name>",
//    "params": [["<name>", "<value>"], ...], "user": {"<property>": "<value>", ...}}
// ("user" only while user properties are set: each event carries the ones
// set when it was logged, as the service would attach them).
// Each line is flushed as it is written, so a killed process loses none.
//
// The state is process-wide and guarded by a lock; events are meant to be
// logged from the frame thread (their stamps read that thread's clock).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sph {

// Outcome of the dependency check: available, or a named failure
// ("UnavailableMissing", "UnavailableUpdating", ...).
struct AnalyticsDependencyStatus {
  bool available = true;
  std::string name = "Available";

  static AnalyticsDependencyStatus Available() { return {}; }
  // An empty name reads as "UnavailableOther".
  static AnalyticsDependencyStatus Failure(std::string name);
};

// The service's app handle; one per process.
struct AnalyticsApp {
  std::string name;
};

class AnalyticsSdk {
 public:
  struct Config {
    AnalyticsDependencyStatus checkOutcome = AnalyticsDependencyStatus::Available();
    // Seconds of real time from the start of a check to its completion.
    double checkDelaySeconds = 0.5;
    // False: the check completes from the frame loop of the engine that was
    // current when it started (an engine system counting real frame time, so
    // tests are deterministic). True: it completes on a thread of its own,
    // after sleeping the delay, the way a real service may call back.
    bool completeOnWorkerThread = false;
  };

  struct Parameter {
    std::string name;
    std::string value;
    friend bool operator==(const Parameter&, const Parameter&) = default;
  };

  // One event as the service received it.
  struct LoggedEvent {
    std::string name;
    std::vector<Parameter> parameters;  // in the order given
    uint64_t frame = 0;                 // Time::frameCount() when logged
    double realSeconds = 0.0;           // Time::realtimeSinceStartup() when logged
    int64_t unixSeconds = 0;            // WallClock stamp when logged
    std::vector<Parameter> userProperties;  // set when logged, by name
  };

  using CheckCallback = std::function<void(const AnalyticsDependencyStatus&)>;

  // Reads settings from a short text, as the command line gives them:
  // "ok", "ok:DELAY", "fail", "fail:DELAY", "fail:STATUS:DELAY", with an
  // optional ",thread" suffix (DELAY in seconds, 0 … 600). False with a reason
  // when the text does not read.
  static bool ParseConfig(std::string_view text, Config& out, std::string& error);
  // Settings for checks started from now on.
  static void Configure(Config config);
  static Config CurrentConfig();
  // Default settings, no events, no user properties, no log file (tests start with this).
  static void Reset();

  // Starts the dependency check; `callback` runs once, later, never inside
  // this call. Checks pending on the frame loop end unanswered with their
  // engine; a worker-thread check is cancelled (not called back) when the
  // engine that was current at its start is destroyed. Without a current
  // engine there is nothing to complete a check: the callback runs at once
  // with the failure "NoEngine" and an error line is logged.
  static void CheckAndFixDependenciesAsync(CheckCallback callback);

  static std::shared_ptr<const AnalyticsApp> DefaultApp();

  // An empty event name is refused with an error line, as a real service
  // would refuse it; anything else is recorded and written.
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, std::vector<Parameter> parameters);

  // A property of the user (an experiment's variant, …) that every event
  // logged from now on carries; an empty value removes it.
  static void SetUserProperty(const std::string& name, const std::string& value);
  static std::vector<Parameter> UserProperties();

  static std::vector<LoggedEvent> LoggedEvents();
  static void ClearLoggedEvents();

  // Appends events to `file` (created when absent, its folder is not). False,
  // with an error logged, when it cannot be opened; events are then kept in
  // memory only. A write that fails later logs one error and closes the file.
  static bool SetLogFile(const std::filesystem::path& file);
  static void CloseLogFile();
  static std::filesystem::path LogFile();  // empty when none

  // The conventional log file inside a data folder: "<dataDir>/analytics.jsonl".
  static std::filesystem::path LogFileIn(const std::filesystem::path& dataDir);

  // The JSON line written for `event` (without the newline).
  static std::string ToJsonLine(const LoggedEvent& event);
};

}  // namespace sph
