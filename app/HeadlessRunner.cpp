#include "app/HeadlessRunner.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "app/CrawlCommand.h"
#include "app/FaultSweepCase.h"
#include "app/FollowPilot.h"
#include "second/SecondPlayer.h"
#include "follow/FollowPlayer.h"
#include "scenes/FirstLevel.h"
#include "scenes/SceneRegistry.h"
#include "app/Bot.h"
#include "app/BotReport.h"
#include "app/DesktopRunner.h"
#include "frontend/DesktopLoop.h"
#include "frontend/EarlyWindow.h"
#include "frontend/StageTimes.h"
#include "runner/GameManager.h"
#include "app/PrefsJson.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "platform/AssetsDir.h"
#include "app/WindowScriptRunner.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/WallClock.h"
#include "platform/i18n/Catalogs.h"
#include "platform/i18n/PlayerLanguage.h"
#include "platform/Network.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteConfig.h"
#include "runner/Player.h"

namespace sph_app {

namespace {

// The analytics user property that names the language the player sees.
constexpr const char* LANGUAGE_PROPERTY = "language";

// Opens the settings store in the data folder. A folder that cannot be made
// is an error the player must see; the run then keeps settings in memory.
void OpenSettings(const CommandLine& cl) {
  std::filesystem::path dir = cl.dataDir.empty() ? sph::DefaultDataDir() : std::filesystem::path(cl.dataDir);
  std::string error;
  if (!sph::EnsureDir(dir, &error)) {
    sph::Log::Error("settings will not be saved: " + error);
    sph::Prefs::OpenInMemory();
    return;
  }
  if (!sph::Prefs::Open(sph::PrefsFileIn(dir))) sph::Prefs::OpenInMemory();
  // Every analytics event is also kept as one JSON line beside the settings.
  sph::AnalyticsSdk::SetLogFile(sph::AnalyticsSdk::LogFileIn(dir));
  // … and every ad the player met.
  sph::AdNetwork::SetLogFile(sph::AdNetwork::LogFileIn(dir));
}

// The simulated ad network and the device's network, as the command line asks.
void ConfigureServices(const CommandLine& cl) {
  if (cl.analytics) sph::AnalyticsSdk::Configure(*cl.analytics);
  if (cl.ads) sph::AdNetwork::Configure(*cl.ads);
  if (cl.network) sph::Network::SetReachable(*cl.network);
  if (cl.seed) sph::AdNetwork::Seed(*cl.seed);
  // In the window the player closes full-screen ads; the autopilot, scripts
  // and headless runs let the simulated user do it.
  sph::AdNetwork::SetInteractive(!cl.headless && !cl.autoplay && cl.script.empty());
}


// Poses printed with every float's exact bits, so two runs compare exactly.
void PrintPose(const char* name, const sph::Transform* t) {
  glm::vec3 p = t->Position();
  glm::quat q = t->Rotation();
  std::printf("pose %s %a %a %a  %a %a %a %a\n", name, p.x, p.y, p.z, q.w, q.x, q.y, q.z);
}

void DumpPoses() {
  if (const SecondPlayer* second = SecondPlayer::Instance.Get()) {
    PrintPose("SecondPlayer", second->transform());
    if (const sph::Transform* holder = second->Holder()) PrintPose("BallHolder", holder);
    if (const sph::GameObject* ball = second->CurrentBall()) PrintPose(ball->name().c_str(), ball->transform());
    return;
  }
  if (const FollowPlayer* follow = FollowPlayer::instance.Get()) {
    PrintPose("FollowPlayer", follow->transform());
    if (const sph::Transform* holder = follow->Holder()) PrintPose("BallHolder", holder);
    if (const sph::GameObject* ball = follow->CurrentBall()) PrintPose(ball->name().c_str(), ball->transform());
    return;
  }
  const Player* player = Player::instance.Get();
  if (!player) {
    std::printf("pose (no player)\n");
    return;
  }
  PrintPose("Player", player->transform());
  if (const sph::Transform* holder = player->Holder()) PrintPose("BallHolder", holder);
  if (const sph::GameObject* ball = player->ActiveBall()) PrintPose(ball->name().c_str(), ball->transform());
}

// The reason the last window attempt gave up, from the log.
std::string NoDisplayReason(const sph::LogCapture& log) {
  for (auto it = log.Lines().rbegin(); it != log.Lines().rend(); ++it)
    if (it->text.rfind("desktop:", 0) == 0) return it->text.substr(9);
  return "no window could be opened";
}

// The bot plays `levels` levels headless, one line each; false on a stuck level.
// With a report, every result also goes into it.
bool PlayBot(sph::Engine& engine, double dt, const std::shared_ptr<sph::ScriptedInput>& input, int levels,
             float aimError = 0, BotReport* report = nullptr, std::optional<uint64_t> faultSeed = std::nullopt) {
  Bot bot(engine, dt, input);
  bot.SetAimError(aimError);
  if (faultSeed) bot.SetAdFaults(*faultSeed);
  std::string error;
  bool ok = bot.Play(levels, [&](const BotLevelResult& r) {
    std::printf("%s\n", FormatResult(r).c_str());
    std::fflush(stdout);
    if (report) report->AddFromLog(r, r.scene.empty() ? engine.ActiveScene().name() : r.scene);
  }, error);
  if (!ok) std::fprintf(stderr, "sphaera: bot: %s\n", error.c_str());
  return ok;
}

}  // namespace

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The remote config: the game's built-in values, the defaults file of the
// assets, then the command line's `--set` for every key the config knows;
// the other settings are returned for the settings store. False with
// `error` when an override does not read.
bool ReadRemoteConfig(const CommandLine& cl, std::vector<PrefSetting>& prefs, std::string& error) {
  sph::RemoteConfig::Reset();
  FirstLevel::RegisterDefaults();
  std::string fileError;
  if (!sph::RemoteConfig::LoadDefaults(sph::RemoteConfig::DefaultsFileIn(sph::Resources::Root()), fileError))
    sph::Log::Error(fileError + "; the built-in values apply");
  for (const PrefSetting& s : cl.settings) {
    if (!sph::RemoteConfig::Has(s.key)) {
      prefs.push_back(s);
      continue;
    }
    const int32_t* n = std::get_if<int32_t>(&s.value);
    sph::RemoteConfig::Override(s.key, n ? std::to_string(*n) : std::get<std::string>(s.value));
  }
  return FirstLevel::CheckConfig(error);
}

void ApplyPlayerLanguage(const CommandLine& cl) {
  sph::PlayerLanguage::Configure(sph::LocaleDirFor(sph::Resources::Root()), cl.lang, sph::PlayerLanguage::SystemList());
  sph::PlayerLanguage::SetListener([](const std::string& code) { sph::AnalyticsSdk::SetUserProperty(LANGUAGE_PROPERTY, code); });
  sph::PlayerLanguage::Apply();
}

// What a fresh install's id is drawn from: the seed when one is given, the
// engine's fixed seed in headless and scripted runs (they repeat exactly),
// and the device's randomness for a player's window.
uint64_t InstallSeed(const CommandLine& cl) {
  if (cl.seed) return *cl.seed;
  if (cl.headless || !cl.script.empty()) return sph::EngineOptions{}.randomSeed;
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int RunHeadless(const CommandLine& cl) {
  // Start-up's stages, from here to the window's first presented frame.
  sph::StageTimes startup;
  sph::Log::SetEcho(!cl.quiet);
  if (!cl.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.assetsDir, ec)) {
      std::fprintf(stderr, "sphaera: the assets folder '%s' does not exist\n", cl.assetsDir.c_str());
      return 2;
    }
    sph::Resources::SetRoot(cl.assetsDir);
  } else {
    sph::Resources::SetRoot(sph::DefaultAssetsDir());
  }
  if (cl.crawl) return RunCrawl(cl);
  std::vector<ScenarioCommand> script;
  if (!cl.script.empty()) {
    std::string text, error;
    if (!ReadFile(cl.script, text)) {
      std::fprintf(stderr, "sphaera: cannot read the script '%s'\n", cl.script.c_str());
      return 2;
    }
    if (!ParseScenario(text, script, error)) {
      std::fprintf(stderr, "sphaera: %s: %s\n", cl.script.c_str(), error.c_str());
      return 2;
    }
  }
  std::vector<PrefSetting> prefSettings;
  {
    std::string error;
    if (!ReadRemoteConfig(cl, prefSettings, error)) {
      std::fprintf(stderr, "sphaera: --set %s\n", error.c_str());
      return 2;
    }
  }
  // The window opens while the settings and the scene load: loading its GL
  // driver is the slowest part of start-up.
  std::unique_ptr<sph::EarlyWindow> early;
  if (std::string noDisplay; !cl.headless && cl.script.empty() && HasDisplay(noDisplay)) early = OpenWindowEarly(cl);
  OpenSettings(cl);
  ConfigureServices(cl);
  // Drawn before --set writes the store, so a set level does not make a
  // fresh install look like an old one.
  const std::string firstLevel = FirstLevel::Choose(InstallSeed(cl));
  sph::AnalyticsSdk::SetUserProperty(FirstLevel::KEY, firstLevel);
  // Headless frames run faster than the wall: UTC stamps follow the frames'
  // real time from this second on (the window's frames are real time).
  const auto followFrames = [] {
    sph::WallClock::Use(std::make_shared<sph::EngineWallClock>(sph::WallClock::NowUnixSeconds()));
  };
  // Scripts step frames of their own length, in the window too.
  if (cl.headless || !cl.script.empty()) followFrames();
  ApplyPrefSettings(prefSettings);
  ApplyPlayerLanguage(cl);
  startup.Mark("settings");
  int code = 0;
  {
    // On the heap: in the browser the page's frames run after this call has
    // been left for the browser's loop, on a stack that is no longer ours.
    const auto logKept = std::make_unique<sph::LogCapture>();
    sph::LogCapture& log = *logKept;
    sph::EngineOptions options;
    if (cl.seed) options.randomSeed = *cl.seed;
    const auto engineKept = std::make_unique<sph::Engine>(options);
    sph::Engine& engine = *engineKept;
    auto input = std::make_shared<sph::ScriptedInput>();
    engine.SetInputSource(input);
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow(cl.scene.empty() ? FirstLevel::FirstScene(firstLevel) : cl.scene);
    startup.Mark("scene");
    GameManager::quitRequested = false;
    auto scriptFailed = [&](const std::string& failure) {
      std::fprintf(stderr, "sphaera: %s: %s\n", cl.script.c_str(), failure.c_str());
      std::printf("FAILED %s: %s\n", cl.script.c_str(), failure.c_str());
      code = 1;
    };
    bool scriptHeadless = cl.headless && !cl.script.empty();
    if (!cl.headless && !cl.script.empty()) {
      std::string reason, failure;
      const int result = HasDisplay(reason) ? RunScriptInWindow(engine, cl, script, input, log, failure)
                                            : sph::DESKTOP_NO_DISPLAY;
      if (result == sph::DESKTOP_NO_DISPLAY) {
        if (reason.empty()) reason = NoDisplayReason(log);
        std::printf("sphaera: no display (%s); playing the script headless\n", reason.c_str());
        std::fflush(stdout);
        scriptHeadless = true;
      } else if (result != sph::DESKTOP_OK) {
        scriptFailed(failure);
      }
    }
    if (!cl.headless && cl.script.empty()) {
      std::string reason;
      const int result = HasDisplay(reason) ? RunInWindow(engine, cl, cl.timings ? &startup : nullptr, early.get()) : sph::DESKTOP_NO_DISPLAY;
      if (result == sph::DESKTOP_NO_DISPLAY && reason.empty()) reason = NoDisplayReason(log);
      if (result == sph::DESKTOP_NO_DISPLAY && !cl.screenshot.empty()) {
        std::fprintf(stderr, "sphaera: no display (%s): cannot write %s\n", reason.c_str(), cl.screenshot.c_str());
        code = 1;
      } else if (result == sph::DESKTOP_NO_DISPLAY) {
        std::printf("sphaera: no display (%s); playing the headless bot demo instead\n", reason.c_str());
        std::fflush(stdout);
        followFrames();
        sph::AdNetwork::SetInteractive(false);
        engine.SetInputSource(input);
        if (!PlayBot(engine, cl.dt, input, cl.levels.value_or(1))) code = 1;
      } else {
        code = result == sph::DESKTOP_OK ? 0 : 1;
      }
    } else if (!cl.sweepCase.empty()) {
      code = RunSweepCase(engine, cl.dt, input, log, cl.sweepCase, cl.sweepScript);
    } else if (scriptHeadless) {
      ScenarioRunner runner(engine, cl.dt, input, log);
      std::string failure;
      if (!runner.Run(script, failure)) scriptFailed(failure);
    } else if (cl.bot) {
      std::optional<BotReport> report;
      if (!cl.report.empty()) {
        report.emplace(sph::Prefs::GetInt("GOLD", 0));
        report->SetFirstLevel(firstLevel);
      }
      std::optional<uint64_t> faultSeed;
      if (cl.adFaults) faultSeed = cl.seed.value_or(sph::EngineOptions{}.randomSeed);
      if (!PlayBot(engine, cl.dt, input, cl.levels.value_or(1), cl.botAim, report ? &*report : nullptr, faultSeed))
        code = 1;
      // A stuck level still leaves the report of the levels played before it.
      std::string error;
      if (report && !report->Write(cl.report, error)) {
        std::fprintf(stderr, "sphaera: %s\n", error.c_str());
        code = 1;
      }
    } else if (cl.script.empty()) {
      const int frames = cl.frames.value_or(600);
      int ran = 0;
      while (ran < frames && !GameManager::quitRequested) {
        engine.Frame(cl.dt);
        ++ran;
      }
      std::printf("sphaera: ran %d frames (%.3f s of game time)%s\n", ran, sph::Time::time(),
                  GameManager::quitRequested ? ", quit by the player" : "");
    }
    if (cl.dumpPoses) DumpPoses();
  }
  if (cl.dumpPrefs) std::printf("%s\n", PrefsAsJson().c_str());
  sph::Prefs::Close();
  return code;
}

}  // namespace sph_app
