/*
 * Turns the argument list into a CommandLine, or into one message naming the first thing found
 * wrong. A single pass over argv checks values as they are read and fills the matching fields; the
 * rules between options come after the pass, so the order in which options were typed does not
 * matter to them. Each --set goes through ParsePrefSetting and is kept in order; it reaches the
 * settings store when a caller later runs ApplyPrefSettings. Parsing starts nothing itself, and
 * after a failure the result may be partly filled.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "frontend/DesktopLoop.h"
#include "platform/AssetsDir.h"
#include "platform/i18n/Catalogs.h"
#include "platform/Prefs.h"
#include "scenes/SceneRegistry.h"

namespace sph_app {

// The default folders are asked for at the moment of the call, so the text shows real paths. The
// catalogue folder is worked out from the default assets folder, not from an --assets on the
// command line.
std::string Usage() {
  return std::string("usage: sphaera [options]\n"
         "  --headless           run without a window (without it the game opens one;\n"
         "                       with no display it plays the headless bot demo)\n"
         "  --window WxH         window size in points (default 720x1280)\n"
         "  --screenshot FILE    write the last frame as PNG (with --frames N, default 120)\n"
         "  --autoplay           the autopilot plays in the window\n"
         "  --timings            print the milliseconds of each stage of start-up (window,\n"
         "                       renderers, fonts, theme, sound, scene, first frame) once\n"
         "                       the first frame is presented\n"
         "  --frames N           run N frames, then quit (N >= 0)\n"
         "  --dt S               seconds per headless frame (0 < S <= 1, default 1/60)\n"
         "  --data-dir DIR       where the settings and logs are kept\n"
         "                       (default: $XDG_DATA_HOME/sphaera)\n"
         "  --assets DIR         where the game's resources are read from\n"
         "                       (default: ") + sph::DefaultAssetsDir().string() + ")\n"
         "  --lang CODE          show the game in this language (de, fr, pt_BR, ja …; en for\n"
         "                       English), over the settings' choice and the environment\n"
         "                       (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); catalogues are read\n"
         "                       from " + sph::LocaleDirFor(sph::DefaultAssetsDir()).string() + "\n"
         "  --quiet              do not echo the log to standard error\n"
         "  --analytics HOW      how the analytics check ends: ok[:DELAY] or\n"
         "                       fail[:STATUS][:DELAY] (seconds; ',thread' completes it\n"
         "                       on a thread of its own)\n"
         "  --ads SETTINGS       how the ad network and its user behave, comma-separated:\n"
         "                       fill=always|never|P (0..1), latency=S, length=S,\n"
         "                       watch=full|early|S, show-error=on|off, net=on|off\n"
         "  --seed N             seed of the game's random numbers (N >= 0)\n"
         "  --scene NAME         start in the scene NAME (FollowScene, MainScene, SecondScene)\n"
         "                       instead of the follow scene, for development and tests\n"
         "  --script FILE        play a scenario script frame by frame, in the window\n"
         "                       unless --headless ('shot FILE.png' lines need the\n"
         "                       window); exits 1 on a failed line\n"
         "  --shots-only         with --script in the window: draw only the frames its\n"
         "                       'shot' lines save (the same pictures, made far faster)\n"
         "  --bot                let the autopilot play\n"
         "  --levels N           with --bot: play N levels (N >= 1), one line per level\n"
         "  --report FILE        with --bot: write a report of the levels played, as an\n"
         "                       HTML page (FILE.html) or JSON (FILE.json)\n"
         "  --ad-faults          with --bot: each level meets an ad or app fault drawn from\n"
         "                       the seed (no fill, early closes, show errors, no network,\n"
         "                       the app paused mid-run); each line names it\n"
         "  --bot-aim U          with --bot: aim off by up to U scene units, a new error\n"
         "                       every half second (seeded by --seed; default 0, exact)\n"
         "  --crawl              walk the interface from the start state: tap every control a\n"
         "                       finger can reach, list dead controls, dead ends and (over\n"
         "                       every start state) unreached pages, and every screen's layout\n"
         "                       (overflowing text, overlapping or covered controls); exits 1 on a finding\n"
         "                       outside --allow; --report writes the screen graph\n"
         "  --crawl-starts FILE  with --crawl: crawl every start state of FILE ('NAME: ARGS' lines)\n"
         "  --start NAME[,NAME]  with --crawl-starts: only these start states\n"
         "  --allow FILE         with --crawl: the findings that pass, each with its reason\n"
         "  --jobs N             with --crawl: screens explored at once (default: the cores, <= 8)\n"
         "  --dump-prefs         print the settings store as JSON on exit\n"
         "  --dump-poses         print the player's final poses on exit\n"
         "  --set KEY=VALUE      write a setting before the game starts (repeatable;\n"
         "                       a whole number is stored as one, anything else as text);\n"
         "                       a key of the remote config (assets/config/remote_defaults.json,\n"
         "                       e.g. first_level=follow|second, first_level_second_share=0..1)\n"
         "                       overrides the config instead\n"
         "  --sweep ...          the fault sweep (sphaera --sweep --help lists its options)\n"
         "  --help               show this text\n";
}

namespace {

// from_chars reports both a missing number and one outside int through ec, and stops at the first
// foreign character, so the pointer test turns "12x" away. It takes no leading space and no '+',
// so "+5" fails here although --set accepts it.
bool ParseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  // On empty text strtod stops where it began, which is also the end of the string, so the test
  // below would let it through as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan", and gives infinity for an overflow such as 1e999; isfinite
  // refuses all three.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

// Splits at the first '=', so the value may hold more of them: "A=b=c" gives the key A and the
// text "b=c", and "A=" gives empty text. When a number is too large the key has already been
// written to out, so look at the result before using it.
bool ParsePrefSetting(std::string_view text, PrefSetting& out, std::string& error) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "--set needs KEY=VALUE, not '" + std::string(text) + "'";
    return false;
  }
  out.key = std::string(text.substr(0, eq));
  std::string_view v = text.substr(eq + 1);
  // Optional sign, then digits only: that is a whole number.
  std::string_view digits = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? v.substr(1) : v;
  // "-12" and "+7" are whole numbers; a lone "-", "1.5" and "+-3" are not and stay text.
  const bool whole = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (!whole) {
    out.value = std::string(v);
    return true;
  }
  // from_chars reads a leading '-' but no '+', so the '+' is cut off first and "+7" becomes 7.
  // v[0] exists here because digits is not empty.
  std::string_view parse = v[0] == '+' ? v.substr(1) : v;
  int32_t n = 0;
  auto [p, ec] = std::from_chars(parse.data(), parse.data() + parse.size(), n);
  // 2147483647 still fits; 2147483648 comes back with an out-of-range ec and is refused.
  if (ec != std::errc() || p != parse.data() + parse.size()) {
    error = "--set " + out.key + ": " + std::string(v) + " does not fit a 32-bit setting";
    return false;
  }
  out.value = n;
  return true;
}

void ApplyPrefSettings(const std::vector<PrefSetting>& settings) {
  for (const PrefSetting& s : settings) {
    // get_if gives null when the variant holds text, so the type chosen in ParsePrefSetting
    // decides which store call is made.
    if (const int32_t* n = std::get_if<int32_t>(&s.value))
      sph::Prefs::SetInt(s.key, *n);
    else
      sph::Prefs::SetString(s.key, std::get<std::string>(s.value));
  }
}

// A repeated option replaces its earlier value, except --set, which appends, and --ads, which
// starts from what the earlier one set. --help does not end the pass, so a bad argument after it
// still fails.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
  // The default size is a valid size to ask for, so "--window 720x1280" cannot be told from no
  // --window by the fields alone; this flag remembers it for the check against --headless.
  bool windowAsked = false;
  // argv[0] is the program's name. Callers that build their own list, such as ReadCrawlStarts,
  // must put something in that place.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. Whatever comes next is taken, even if it starts with "--": "--script --bot"
    // names a script called "--bot".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--quiet") {
      out.quiet = true;
    } else if (a == "--analytics") {
      if (!value(v)) return false;
      // Parsed into a fresh config and stored after success, so a second --analytics does not
      // inherit from the first.
      sph::AnalyticsSdk::Config config;
      std::string why;
      if (!sph::AnalyticsSdk::ParseConfig(v, config, why)) {
        error = "--analytics: " + why;
        return false;
      }
      out.analytics = config;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      // Starting from the behaviour gathered so far lets settings be spread over several --ads
      // options.
      sph::AdBehaviour behaviour = out.ads.value_or(sph::AdBehaviour{});
      std::string why;
      if (!sph::AdNetwork::ParseSettings(v, behaviour, out.network, why)) {
        error = "--ads: " + why;
        return false;
      }
      out.ads = behaviour;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames needs a whole number >= 0, not '" + v + "'";
        return false;
      }
      // The field is optional so that "--frames 0" stays different from no --frames at all.
      out.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      double d = 0;
      // The lower end is open because a step of 0 would give a headless frame no time; 1 itself is
      // accepted.
      if (!ParseDouble(v, d) || d <= 0 || d > 1) {
        error = "--dt needs seconds in (0, 1], not '" + v + "'";
        return false;
      }
      out.dt = d;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
      // An empty dataDir field means the default folder, so an empty argument is refused here
      // instead of silently choosing that.
      if (out.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t n = 0;
      // ParseInt stops at int, while a seed may use all 64 bits. For an unsigned type from_chars
      // takes no '-', so "-1" fails instead of wrapping round to a huge seed.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number >= 0, not '" + v + "'";
        return false;
      }
      out.seed = n;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
      if (out.script.empty()) {
        error = "--script needs a file";
        return false;
      }
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
      // Checked against the registry, so a wrong name fails before a game is built. The names in
      // the message and in Usage are written by hand and must be kept in step with the registry.
      if (!SceneRegistry::Has(out.scene)) {
        error = "--scene: there is no scene named '" + out.scene + "' (FollowScene, MainScene, SecondScene)";
        return false;
      }
    } else if (a == "--bot") {
      out.bot = true;
    } else if (a == "--levels") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseInt(v, n) || n < 1) {
        error = "--levels needs a whole number >= 1, not '" + v + "'";
        return false;
      }
      out.levels = n;
    } else if (a == "--report") {
      if (!value(out.report)) return false;
      const std::string_view r = out.report;
      // The size must be above 5, so a bare ".html" with no name before it is refused. The
      // comparison is exact: "run.HTML" does not pass.
      const bool html = r.size() > 5 && r.substr(r.size() - 5) == ".html";
      const bool json = r.size() > 5 && r.substr(r.size() - 5) == ".json";
      if (!html && !json) {
        error = "--report needs a file ending in .html or .json, not '" + out.report + "'";
        return false;
      }
    } else if (a == "--crawl") {
      out.crawl = true;
    } else if (a == "--crawl-starts" || a == "--start" || a == "--allow") {
      // The three options differ just in the field they fill, so the reference picks it and the
      // check for an empty value is shared.
      std::string& to = a == "--crawl-starts" ? out.crawlStarts : a == "--start" ? out.crawlStart : out.crawlAllow;
      if (!value(to)) return false;
      if (to.empty()) {
        error = std::string(a) + " needs a value";
        return false;
      }
    } else if (a == "--jobs") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseInt(v, n) || n < 1) {
        error = "--jobs needs a whole number >= 1, not '" + v + "'";
        return false;
      }
      out.jobs = n;
    } else if (a == "--ad-faults") {
      out.adFaults = true;
    } else if (a == "--bot-aim") {
      if (!value(v)) return false;
      double u = 0;
      // 0 is accepted and equals the default, so "--bot-aim 0" also passes the later check that
      // asks for --bot.
      if (!ParseDouble(v, u) || u < 0 || u > 7) {
        error = "--bot-aim needs scene units from 0 to 7, not '" + v + "'";
        return false;
      }
      out.botAim = static_cast<float>(u);
    } else if (a == "--dump-prefs") {
      out.dumpPrefs = true;
    } else if (a == "--sweep-case") {
      if (!value(out.sweepCase)) return false;
    } else if (a == "--sweep-script") {
      if (!value(out.sweepScript)) return false;
    } else if (a == "--dump-poses") {
      out.dumpPoses = true;
    } else if (a == "--window") {
      if (!value(v)) return false;
      auto size = sph::DesktopOptions::ParseSize(v);
      if (!size) {
        error = "--window needs WIDTHxHEIGHT in points, e.g. 720x1280, not '" + v + "'";
        return false;
      }
      out.windowWidth = size->x;
      out.windowHeight = size->y;
      windowAsked = true;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
      if (out.screenshot.empty()) {
        error = "--screenshot needs a file";
        return false;
      }
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--shots-only") {
      out.shotsOnly = true;
    } else if (a == "--timings") {
      out.timings = true;
    } else if (a == "--set") {
      if (!value(v)) return false;
      PrefSetting setting;
      // ParsePrefSetting has already written a message that names --set, so it is passed on
      // unchanged.
      if (!ParsePrefSetting(v, setting, error)) return false;
      out.settings.push_back(std::move(setting));
    } else if (a == "--assets") {
      if (!value(out.assetsDir)) return false;
    } else if (a == "--lang") {
      if (!value(out.lang)) return false;
      // A code names a catalogue file: letters, digits, '_' and '-' only ("pt_BR", "pt-BR").
      const bool ok = !out.lang.empty() && out.lang.size() <= 16 &&
                      std::all_of(out.lang.begin(), out.lang.end(), [](char c) {
                        // isalnum is undefined for negative values other than EOF, and char may be
                        // signed; the cast covers bytes above 127, as in UTF-8 text.
                        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
                      });
      // With dots and slashes ruled out, a value such as "../de" cannot lead to another folder
      // when the code becomes part of a file name.
      if (!ok) {
        error = "--lang needs a language code such as de or pt_BR, not '" + out.lang + "'";
        return false;
      }
    } else {
      error = "unknown argument '" + std::string(a) + "'";
      return false;
    }
  }
  // The bot steps the game itself, frame by frame: headless. A script runs
  // frame by frame too, in the window unless --headless says otherwise.
  if (out.bot) out.headless = true;
  // Must follow the line that makes --bot headless, so that "--bot --autoplay" is caught too. With
  // several clashes the message names the first in the order --window, --screenshot, --autoplay,
  // --timings.
  if (out.headless && (windowAsked || !out.screenshot.empty() || out.autoplay || out.timings)) {
    error = std::string(windowAsked ? "--window" : !out.screenshot.empty() ? "--screenshot"
                                                 : out.autoplay             ? "--autoplay"
                                                                            : "--timings") +
            " needs the window; it cannot go with --headless or --bot";
    return false;
  }
  // Reached with these options set just when there is a window, as the check above has turned away
  // the headless cases.
  if (!out.script.empty() && (!out.screenshot.empty() || out.autoplay || out.timings)) {
    error = std::string(!out.screenshot.empty() ? "--screenshot" : out.autoplay ? "--autoplay" : "--timings") +
            " cannot go with --script (a script takes its pictures with 'shot' and plays by itself)";
    return false;
  }
  // --bot counts as headless by now, so it is refused here as well.
  if (out.shotsOnly && (out.headless || out.script.empty())) {
    error = "--shots-only needs --script in the window";
    return false;
  }
  // Tests whether a number was given, not its value.
  if (out.levels && !out.bot) {
    error = "--levels needs --bot";
    return false;
  }
  // The message names the first of the four that was given. jobs is an optional, so any --jobs
  // counts.
  if ((!out.crawlStarts.empty() || !out.crawlStart.empty() || !out.crawlAllow.empty() || out.jobs) && !out.crawl) {
    error = std::string(!out.crawlStarts.empty() ? "--crawl-starts" : !out.crawlStart.empty() ? "--start"
                        : !out.crawlAllow.empty() ? "--allow" : "--jobs") + " needs --crawl";
    return false;
  }
  if (!out.crawlStart.empty() && out.crawlStarts.empty()) {
    error = "--start needs --crawl-starts";
    return false;
  }
  // --bot has already switched headless on, so it needs its own test, and it is tested first to
  // give the more fitting message.
  if (out.crawl && (out.bot || !out.headless)) {
    error = out.bot ? "--crawl and --bot cannot drive the game together" : "--crawl needs --headless";
    return false;
  }
  // --report serves both --bot and --crawl, so it is an error just when neither is there; the same
  // condition is repeated in the message so that the right option is named.
  if ((out.botAim > 0 || out.adFaults || (!out.report.empty() && !out.crawl)) && !out.bot) {
    error = std::string(!out.report.empty() && !out.crawl ? "--report" : out.adFaults ? "--ad-faults" : "--bot-aim") + " needs --bot";
    return false;
  }
  // Headless alone is not enough as a test, because --bot sets it too.
  if (!out.sweepCase.empty() && (!out.headless || out.bot || !out.script.empty())) {
    error = "--sweep-case needs --headless, without --bot or --script";
    return false;
  }
  if (out.bot && !out.script.empty()) {
    error = "--bot and --script cannot drive the game together";
    return false;
  }
  return true;
}

}  // namespace sph_app
