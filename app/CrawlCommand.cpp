/*
 * Runs the screen crawler from the command line and turns its outcome into printed lines, an
 * optional report and an exit code. RunCrawl gathers the start states, either from a file through
 * ReadCrawlStarts or as the single command line given, and wraps each with StartFromCommandLine
 * into a function that builds the game afresh. Crawl uses that function to explore, and
 * CrawlFindings then judges all the results together against the allow-list. The start function
 * resets and sets process-wide services, so its steps depend on their order.
 */
#include "app/CrawlCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/CrawlFindings.h"
#include "app/CrawlReport.h"
#include "app/HeadlessRunner.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "runner/GameManager.h"
#include "scenes/FirstLevel.h"
#include "scenes/SceneRegistry.h"

namespace sph_app {

namespace {

// Every process of a crawl starts its clock at the same second, so a replay
// meets the same days and stamps as the run that found the screen.
constexpr int64_t CRAWL_EPOCH = 1767225600;  // 2026-01-01 00:00 UTC

// Puts the separator between items, not after the last: {"a", "b"} with "; " gives "a; b", and an
// empty list gives empty text.
std::string Join(const std::vector<std::string>& items, const char* by) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? by : "") + items[i];
  return out;
}

}  // namespace

// The returned function holds its own copy of cl, so it does not depend on the caller's object. It
// reads the script file again on each call.
CrawlStartFn StartFromCommandLine(const CommandLine& cl) {
  return [cl](CrawlGame& game, std::string& error) {
    std::vector<ScenarioCommand> script;
    if (!cl.script.empty()) {
      std::string text;
      if (!ReadFile(cl.script, text)) {
        error = "cannot read the script '" + cl.script + "'";
        return false;
      }
      // The script is read and parsed before any service is touched, so a bad one fails with
      // nothing changed.
      if (!ParseScenario(text, script, error)) {
        error = cl.script + ": " + error;
        return false;
      }
    }
    sph::Log::SetEcho(false);
    // The store in memory starts each game without the player's saved settings and keeps the
    // crawl's writes off the disk.
    sph::Prefs::OpenInMemory();
    // These services belong to the process, so what an earlier start configured is cleared first;
    // Configure before Reset would lose the new settings.
    sph::AdNetwork::Reset();
    sph::AnalyticsSdk::Reset();
    if (cl.analytics) sph::AnalyticsSdk::Configure(*cl.analytics);
    if (cl.ads) sph::AdNetwork::Configure(*cl.ads);
    if (cl.network) sph::Network::SetReachable(*cl.network);
    if (cl.seed) sph::AdNetwork::Seed(*cl.seed);
    sph::AdNetwork::SetInteractive(false);
    sph::WallClock::Use(std::make_shared<sph::EngineWallClock>(CRAWL_EPOCH));
    std::vector<PrefSetting> prefSettings;
    // What is written to the store further down is the list this call fills, not cl.settings,
    // because a --set on a remote config key overrides the config instead. It runs before the
    // first level is chosen, since first_level is such a key.
    if (!ReadRemoteConfig(cl, prefSettings, error)) return false;
    const std::string firstLevel = FirstLevel::Choose(InstallSeed(cl));
    sph::AnalyticsSdk::SetUserProperty(FirstLevel::KEY, firstLevel);
    ApplyPrefSettings(prefSettings);
    ApplyPlayerLanguage(cl);  // each replay starts in the start state's language, whatever the last one switched to
    auto log = std::make_shared<sph::LogCapture>();
    // The game keeps the log capture alive after this function's own pointer is gone.
    game.keep = log;
    sph::EngineOptions options;
    if (cl.seed) options.randomSeed = *cl.seed;
    game.engine = std::make_unique<sph::Engine>(options);
    game.input = std::make_shared<sph::ScriptedInput>();
    // The source is in place before the scene loads. The script runner is given the same object,
    // so the script's input goes through the source the game keeps.
    game.engine->SetInputSource(game.input);
    SceneRegistry::RegisterAll(*game.engine);
    game.engine->LoadSceneNow(cl.scene.empty() ? FirstLevel::FirstScene(firstLevel) : cl.scene);
    // The flag is static and would carry a quit from an earlier game into this one.
    GameManager::quitRequested = false;
    if (!script.empty()) {
      ScenarioRunner runner(*game.engine, cl.dt, game.input, *log);
      if (!runner.Run(script, error)) {
        error = cl.script + ": " + error;
        return false;
      }
    }
    return true;
  };
}

// Adds to out and stops at the first bad line. "late: --seed 3 --set LEVEL=5" gives the name
// "late" and the arguments --seed, 3, --set and LEVEL=5. Arguments are split at white space
// without quoting, so none can contain a space.
bool ReadCrawlStarts(const std::string& file, std::vector<CrawlStartState>& out, std::string& error) {
  std::string text;
  if (!ReadFile(file, text)) {
    error = "cannot read the start states '" + file + "'";
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::istringstream lines(text);
  std::string line;
  // n also counts blank lines and comments, so the messages give the line's real place in the
  // file.
  for (int n = 1; std::getline(lines, line); ++n) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The first colon ends the name; later ones, as in "--analytics ok:2", stay in the arguments.
    const size_t colon = line.find(':');
    const std::string where = file + ":" + std::to_string(n) + ": ";
    if (colon == std::string::npos || colon == first) {
      error = where + "a start state needs 'NAME: ARGUMENTS'";
      return false;
    }
    CrawlStartState s;
    s.name = line.substr(first, colon - first);
    std::vector<std::string> args{"sphaera"};
    std::istringstream words(line.substr(colon + 1));
    for (std::string w; words >> w;) args.push_back(w);
    // The pointers lead into args, which must not change until parsing is done. ParseCommandLine
    // copies what it keeps into strings.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::string why;
    if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), s.cl, why)) {
      error = where + why;
      return false;
    }
    if (!s.cl.script.empty() && std::filesystem::path(s.cl.script).is_relative())
      s.cl.script = (folder / s.cl.script).string();
    // --start picks a state by name and the printed lines refer to it by name, so two alike could
    // not be told apart.
    for (const CrawlStartState& other : out)
      if (other.name == s.name) {
        error = where + "the start state '" + s.name + "' is named twice";
        return false;
      }
    out.push_back(std::move(s));
  }
  // A file of nothing but comments is an error; otherwise a crawl of no states would end with 0.
  if (out.empty()) {
    error = file + ": no start state";
    return false;
  }
  return true;
}

int RunCrawl(const CommandLine& cl) {
  std::vector<CrawlStartState> starts;
  std::string error;
  bool wholeGame = false;
  if (!cl.crawlStarts.empty()) {
    if (!ReadCrawlStarts(cl.crawlStarts, starts, error)) {
      std::fprintf(stderr, "sphaera: %s\n", error.c_str());
      return 2;
    }
    if (!cl.crawlStart.empty()) {
      // One start state, or several joined by commas.
      std::vector<CrawlStartState> chosen;
      std::istringstream names(cl.crawlStart);
      // States are crawled in the order named here, not in the file's order. An empty name, as in
      // "a,,b", matches no state and ends with 2.
      for (std::string name; std::getline(names, name, ',');) {
        auto it = std::find_if(starts.begin(), starts.end(), [&](const CrawlStartState& s) { return s.name == name; });
        if (it == starts.end()) {
          std::fprintf(stderr, "sphaera: %s has no start state '%s'\n", cl.crawlStarts.c_str(), name.c_str());
          return 2;
        }
        // Copied, not moved, so that starts stays intact for the search for the next name.
        chosen.push_back(*it);
      }
      starts = std::move(chosen);
    } else {
      // Stays false for a chosen few or a lone command line: pages they do not reach say nothing
      // about the whole game.
      wholeGame = true;
    }
    // --lang crawls every start state without a language of its own in that
    // one, and the findings name it ("fresh/de").
    if (!cl.lang.empty())
      for (CrawlStartState& s : starts)
        if (s.cl.lang.empty()) {
          s.cl.lang = cl.lang;
          s.name += "/" + cl.lang;
        }
  } else {
    starts.push_back({"command line", cl});
  }
  CrawlAllowList allow;
  if (!cl.crawlAllow.empty() && !allow.Read(cl.crawlAllow, error)) {
    std::fprintf(stderr, "sphaera: %s\n", error.c_str());
    return 2;
  }
  CrawlOptions options;
  options.dt = cl.dt;
  // hardware_concurrency may return 0 when the number is unknown, which becomes 1 job; 16 cores
  // give 8. An explicit --jobs is not capped.
  options.jobs = cl.jobs ? *cl.jobs : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));

  std::vector<CrawlResult> crawls;
  bool failed = false;
  for (const CrawlStartState& s : starts) {
    crawls.push_back(Crawl(s.name, StartFromCommandLine(s.cl), options));
    // The reference is used within this round alone; the next push_back may move the results.
    const CrawlResult& r = crawls.back();
    std::printf("crawl %s: %zu screens, %d edges out of their screen (%zu in all)%s\n", s.name.c_str(),
                r.screens.size(), r.OutEdges(), r.edges.size(), r.capped ? ", capped" : "");
    for (const std::string& e : r.errors) std::printf("error: %s\n", e.c_str());
    // An error fails the run even without findings, but the remaining start states are still
    // crawled.
    if (!r.errors.empty()) failed = true;
    std::fflush(stdout);
  }
  const std::vector<CrawlFinding> findings = CrawlFindings(crawls, wholeGame, allow);
  int bad = 0;
  for (const CrawlFinding& f : findings) {
    if (!f.allowed.empty()) continue;
    ++bad;
    std::printf("%s %s", f.kind.c_str(), f.subject.c_str());
    // An unreached page is missing from all the crawls together, so it has no screen, start state
    // or path to print.
    if (f.kind != "unreached") std::printf(" on %s, from %s after: %s", f.screen.c_str(), f.start.c_str(),
                                           f.path.empty() ? "(nothing)" : Join(f.path, "; ").c_str());
    std::printf("\n");
  }
  // With 5 findings of which 2 have no reason, this prints 2 outside the allow-list and 3 allowed.
  std::printf("crawl: %d finding%s outside the allow-list (%zu allowed)\n", bad, bad == 1 ? "" : "s",
              findings.size() - static_cast<size_t>(bad));
  // Over the whole game an entry that excuses nothing is out of date.
  if (wholeGame)
    for (const std::string& e : allow.Unused(findings)) std::printf("note: the allow-list entry '%s' is no longer needed\n", e.c_str());
  // The report receives the allowed findings too. It is written last, so the printed result is
  // there even if writing fails.
  if (!cl.report.empty() && !WriteCrawlReport(cl.report, crawls, findings, error)) {
    std::fprintf(stderr, "sphaera: %s\n", error.c_str());
    return 1;
  }
  return failed || bad > 0 ? 1 : 0;
}

}  // namespace sph_app
