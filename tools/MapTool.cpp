// sphaera-map: the studio's tool for map resources.
//   sphaera-map check FILE...     every problem of every file, one per line
//   sphaera-map translate FILE    the course description the builder reads, as JSON
//   sphaera-map preview FILE OUT.png [--width PX]   a top-down picture of the course
//   sphaera-map generate --seed S --difficulty D [--length L] [--prove N] OUT.json
// Exit status: 0 when every file conforms, 1 when any does not (or cannot be
// read), 2 on bad usage.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "MapGenerator.h"
#include "MapPreview.h"
#include "MapProver.h"
#include "level/Maker.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"
#include "platform/AssetsDir.h"
#include "platform/image/PngFile.h"

namespace {

constexpr int EXIT_CONFORMS = 0;
constexpr int EXIT_FAILS = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: sphaera-map check FILE...\n"
    "       sphaera-map translate FILE\n"
    "       sphaera-map preview FILE OUT.png [--width PX]\n"
    "       sphaera-map generate --seed S --difficulty D [--length L] [--prove N] OUT.json\n"
    "       sphaera-map [COMMAND] --help\n";

constexpr const char* HELP_CHECK =
    "usage: sphaera-map check FILE...\n"
    "\n"
    "Checks map resources (MapData/*.json) before they ship. Prints every\n"
    "problem on its own line as\n"
    "  FILE: segment N (\"tag\"): \"key\": what is wrong\n"
    "or, for JSON syntax errors, FILE: line L, column C: message.\n"
    "Prints nothing for a file that conforms.\n"
    "\n"
    "Exit status: 0 every file conforms, 1 some file does not or cannot be\n"
    "read, 2 bad usage.\n";

constexpr const char* HELP_TRANSLATE =
    "usage: sphaera-map translate FILE\n"
    "\n"
    "Prints the course description of one map resource on standard output:\n"
    "the JSON document the course builder reads, with the groups \"road\",\n"
    "\"thorn\", \"ball\", \"roll\", \"track\", \"bridge\", \"canyon\", \"finish\" and\n"
    "\"way\", each with \"name\", \"transform\" and \"children\".\n"
    "\n"
    "Exit status: 0 translated, 1 the file does not conform (its problems go\n"
    "to standard error, as check prints them), 2 bad usage.\n";

constexpr const char* HELP_PREVIEW =
    "usage: sphaera-map preview FILE OUT.png [--width PX]\n"
    "\n"
    "Draws the course of one map resource from above into a PNG picture,\n"
    "PX pixels wide (default 320, 48 to 4096) and as tall as the course: the\n"
    "start at the bottom, the road and its pieces, pipes, tracks, saws on\n"
    "their rails, rolling stones with the dashed line of their triggers,\n"
    "roadside balls in their colours with their values, the finish line and\n"
    "its cubes, the stair of value blocks, and the waypoints on the ball's path.\n"
    "\n"
    "Exit status: 0 written, 1 the file does not conform (its problems go to\n"
    "standard output, as check prints them) or the picture cannot be written,\n"
    "2 bad usage.\n";

constexpr const char* HELP_GENERATE =
    "usage: sphaera-map generate --seed S --difficulty D [--length L] [--prove N]\n"
    "                            [--hazard H] [--game PATH] OUT.json\n"
    "\n"
    "Writes a new map resource that passes check. A clean line of roadside\n"
    "balls takes the ball to 256 (easy), 512 (medium) or 1024 (hard); saws,\n"
    "stones, pipes and gaps grow with the difficulty. L is the number of road\n"
    "pieces (6 to 40, default 12). H (0 to 1) sets how many of them the first\n"
    "layout gets (default: easy 0.1, medium 0.45, hard 0.8). The same\n"
    "arguments write the same file, byte for byte.\n"
    "\n"
    "--prove N plays the map N times with the game's bot (seeds 1 to N, aim\n"
    "off by up to 3 units), prints the win rate, and lays the map out again\n"
    "with more or fewer hazards until the rate falls in the difficulty's band:\n"
    "easy 90 % or more, medium 60 to 90 %, hard 30 to 60 %. The bot is the\n"
    "game's binary: the sphaera beside this tool, or --game PATH.\n"
    "\n"
    "Exit status: 0 written, 1 no layout was proven inside the band (nothing\n"
    "is written) or the file cannot be written, 2 bad usage.\n";

constexpr const char* HELP =
    "usage: sphaera-map check FILE...\n"
    "       sphaera-map translate FILE\n"
    "       sphaera-map preview FILE OUT.png [--width PX]\n"
    "\n"
    "Tools for the map resources of the runner's courses.\n"
    "\n"
    "  check FILE...    print every problem of the files, one per line\n"
    "  translate FILE   print the course description built from the file\n"
    "  preview FILE OUT.png   draw the course from above\n"
    "  generate --seed S --difficulty D OUT.json   write a new map\n"
    "\n"
    "'sphaera-map COMMAND --help' tells more about a command.\n";

// Returns the exit status so that a command can report and leave in one statement.
int Usage(const std::string& why) {
  std::cerr << "sphaera-map: " << why << "\n" << USAGE;
  return EXIT_USAGE;
}

// Reads, parses and validates one file. The document is kept for translation.
MapDocument CheckFile(const std::string& file) {
  // The error_code overloads keep a file system failure from throwing. A path that is no regular
  // file comes back as a document with one problem, so callers handle it just as they do a map
  // that does not conform.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    MapDocument doc;
    doc.source = file;
    doc.problems.push_back({file, -1, "", "", std::filesystem::exists(file, ec) ? "not a file" : "no such file"});
    return doc;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Reading through rdbuf leaves this stream's own state alone, so what shows here is a failed
  // open: failbit without eofbit. An empty file passes and goes on to the parser.
  if (!in.good() && !in.eof()) {
    MapDocument doc;
    doc.source = file;
    doc.problems.push_back({file, -1, "", "", "cannot be read"});
    return doc;
  }
  MapDocument doc = MapReader::Parse(text.str(), file);
  // Validation needs a parsed document, so syntax errors are reported alone and the rules are
  // checked only once there are none.
  if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
  return doc;
}

// Splits the arguments after the command into files; false on an unknown
// option. "--" ends the options.
bool Files(const std::vector<std::string>& args, std::vector<std::string>& files, bool& help, std::string& bad) {
  // Asking for help does not stop the scan, so an unknown option after --help is still refused.
  // The first "--" is dropped; a second one, or a name such as -x after it, is taken as a file. A
  // lone "-" is a file too, because options need more than one character.
  bool options = true;
  for (const auto& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      help = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      bad = a;
      return false;
    } else {
      files.push_back(a);
    }
  }
  return true;
}

// A number from `lo` to `hi` that is the whole of `text` (a whole number
// when T is integral); false otherwise.
template <typename T>
bool NumberIn(const std::string& text, T lo, T hi, T& out) {
  // Receives how many characters the conversion used. For "12x" that is 2 of 3, so the text is
  // refused; empty or overflowing text makes the conversion throw and gives false as well.
  size_t used = 0;
  try {
    if constexpr (std::is_integral_v<T>) out = static_cast<T>(std::stoll(text, &used));
    else out = static_cast<T>(std::stod(text, &used));
  } catch (const std::exception&) {
    return false;
  }
  // `out` is already written when the range fails, so use it only after true. A NaN fails both
  // comparisons and is refused.
  return used == text.size() && out >= lo && out <= hi;
}

// Prints a document's problems to `out`, one a line; true when it has none.
bool Conforms(const MapDocument& doc, std::ostream& out) {
  for (const auto& p : doc.problems) out << p.ToString() << "\n";
  return doc.Ok();
}

int Check(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool help = false;
  std::string bad;
  if (!Files(args, files, help, bad)) return Usage("check: unknown option " + bad);
  if (help) {
    std::cout << HELP_CHECK;
    return EXIT_CONFORMS;
  }
  if (files.empty()) return Usage("check: no file given");
  // A failure is remembered rather than returned, so the remaining files are still checked and
  // their problems printed.
  int status = EXIT_CONFORMS;
  for (const auto& f : files) {
    MapDocument doc = CheckFile(f);
    for (const auto& p : doc.problems) std::cout << p.ToString() << "\n";
    if (!doc.Ok()) status = EXIT_FAILS;
  }
  return status;
}

int Translate(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool help = false;
  std::string bad;
  if (!Files(args, files, help, bad)) return Usage("translate: unknown option " + bad);
  if (help) {
    std::cout << HELP_TRANSLATE;
    return EXIT_CONFORMS;
  }
  if (files.size() != 1) return Usage("translate: give exactly one file");
  MapDocument doc = CheckFile(files[0]);
  // Problems go to standard error because standard output carries the JSON, which may be piped
  // into another program.
  if (!Conforms(doc, std::cerr)) return EXIT_FAILS;
  // A fresh builder: its cursor starts at 0, as for every course it builds.
  Maker maker;
  std::cout << maker.TransformTranslater(doc.Data()).dump(2) << "\n";
  return EXIT_CONFORMS;
}

int Preview(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int width = MapPreview::DEFAULT_WIDTH;
  // Parses its own arguments because --width takes a value, which Files does not handle. Here "--"
  // is an unknown option, and --help answers at once without looking at what follows.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << HELP_PREVIEW;
      return EXIT_CONFORMS;
    }
    if (a == "--width") {
      if (i + 1 >= args.size()) return Usage("preview: --width needs a number of pixels");
      // Stepping over the value keeps it from being read as a file name on the next round.
      const std::string& v = args[++i];
      long long w = 0;
      if (!NumberIn<long long>(v, MapPreview::MIN_WIDTH, MapPreview::MAX_WIDTH, w))
        return Usage("preview: --width must be a whole number of pixels from " + std::to_string(MapPreview::MIN_WIDTH) +
                     " to " + std::to_string(MapPreview::MAX_WIDTH) + ", not '" + v + "'");
      // The range check above makes this narrowing lossless.
      width = static_cast<int>(w);
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("preview: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  // Order matters: the map comes first, the picture to write second.
  if (files.size() != 2) return Usage("preview: give one map file and one picture to write");
  MapDocument doc = CheckFile(files[0]);
  if (!Conforms(doc, std::cout)) return EXIT_FAILS;
  Maker maker;
  std::string error;
  std::optional<sph::Canvas> picture = MapPreview::Draw(maker.TransformTranslater(doc.Data()), width, error);
  // Write runs only when there is a picture, and both steps report through the same `error`, so
  // one message serves a refused drawing and a failed write.
  if (!picture || !sph::PngFile::Write(files[1], picture->Image(), &error)) {
    std::cerr << "sphaera-map: " << files[0] << ": " << error << "\n";
    return EXIT_FAILS;
  }
  std::cout << files[1] << ": " << picture->Width() << " x " << picture->Height() << " pixels\n";
  return EXIT_CONFORMS;
}

constexpr int MAX_ATTEMPTS = 12;   // layouts tried before --prove gives up
constexpr int MAX_PROVE = 1000;

int Generate(const std::vector<std::string>& args, const std::filesystem::path& toolDir) {
  // Optional because 0 is a valid seed: absence needs a state of its own.
  std::optional<long long> seed;
  std::optional<Difficulty> difficulty;
  // A `prove` of 0 means no proving. It can only come from leaving the option out, since a typed 0
  // is below the accepted range.
  long long length = MapGenerator::DEFAULT_LENGTH, prove = 0;
  std::optional<double> startHazard;
  std::string game, out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << HELP_GENERATE;
      return EXIT_CONFORMS;
    }
    const bool takesValue = a == "--seed" || a == "--difficulty" || a == "--length" || a == "--prove" ||
                            a == "--game" || a == "--hazard";
    // Checked once for all options with a value, which lets the branches below step to args[++i]
    // without testing the end again.
    if (takesValue && i + 1 >= args.size()) return Usage("generate: " + a + " needs a value");
    long long n = 0;
    if (a == "--seed") {
      // After the step, args[i] is the value itself, which is why the messages below can quote it.
      if (!NumberIn(args[++i], 0LL, std::numeric_limits<long long>::max(), n))
        return Usage("generate: --seed must be a whole number >= 0, not '" + args[i] + "'");
      seed = n;
    } else if (a == "--difficulty") {
      difficulty = MapGenerator::ParseDifficulty(args[++i]);
      if (!difficulty) return Usage("generate: --difficulty must be easy, medium or hard, not '" + args[i] + "'");
    } else if (a == "--length") {
      if (!NumberIn<long long>(args[++i], MapGenerator::MIN_LENGTH, MapGenerator::MAX_LENGTH, length))
        return Usage("generate: --length must be a whole number from " + std::to_string(MapGenerator::MIN_LENGTH) +
                     " to " + std::to_string(MapGenerator::MAX_LENGTH) + ", not '" + args[i] + "'");
    } else if (a == "--prove") {
      if (!NumberIn<long long>(args[++i], 1, MAX_PROVE, prove))
        return Usage("generate: --prove must be a whole number from 1 to " + std::to_string(MAX_PROVE) + ", not '" +
                     args[i] + "'");
    } else if (a == "--game") {
      game = args[++i];
    } else if (a == "--hazard") {
      const std::string& v = args[++i];
      double h = 0;
      if (!NumberIn(v, 0.0, 1.0, h)) return Usage("generate: --hazard must be a number from 0 to 1, not '" + v + "'");
      startHazard = h;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("generate: unknown option " + a);
    } else if (out.empty()) {
      out = a;
    } else {
      return Usage("generate: give one file to write");
    }
  }
  // Required arguments are checked after the loop, so options and the file may come in any order.
  if (!seed) return Usage("generate: --seed is needed");
  if (!difficulty) return Usage("generate: --difficulty is needed");
  if (out.empty()) return Usage("generate: give the file to write");

  std::optional<MapProver> prover;
  if (prove > 0) {
    // A path given with --game replaces the search; it is not tried as a second choice.
    std::filesystem::path binary = game.empty() ? MapProver::FindGame(toolDir) : std::filesystem::path(game);
    std::error_code ec;
    // Tested before any layout is made, so a missing binary costs no work and is reported as bad
    // usage.
    if (binary.empty() || !std::filesystem::is_regular_file(binary, ec)) {
      std::cerr << "sphaera-map: generate: no game binary to prove with" << (game.empty() ? "" : " at " + game)
                << "; give --game PATH\n";
      return EXIT_USAGE;
    }
    prover.emplace(binary);
  }
  const WinBand band = MapGenerator::Band(*difficulty);
  // [lo, hi] is the stretch of hazard still in play. The first value need not be its middle. For
  // medium, starting at 0.45, a win rate of 95 % sets lo to 0.45 and the next hazard to 0.725; a
  // rate of 50 % then sets hi to 0.725 and the next to 0.5875.
  double hazard = startHazard.value_or(MapGenerator::StartHazard(*difficulty)), lo = 0, hi = 1;
  // Without a prover there is one pass, and `inBand` stays true, so the layout is written as soon
  // as it conforms.
  for (int attempt = 0; attempt < (prover ? MAX_ATTEMPTS : 1); ++attempt) {
    // Each attempt lays a new course: the seed picks the first, the attempt the rest.
    const uint64_t layoutSeed = static_cast<uint64_t>(*seed) + static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull;
    const std::string text = MapGenerator::Generate(layoutSeed, *difficulty, static_cast<int>(length), hazard);
    // The text is parsed under the name of the output file, so problems are printed against it
    // although it has not been written yet.
    MapDocument doc = MapReader::Parse(text, out);
    if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
    // A generator fault: say so rather than write a map the game refuses.
    if (!doc.Ok()) std::cerr << "sphaera-map: the generated map fails check:\n";
    // A map that fails ends the command; no further attempt is made with another layout.
    if (!Conforms(doc, std::cerr)) return EXIT_FAILS;
    bool inBand = true;
    if (prover) {
      ProveResult r;
      std::string error;
      // The bot's seeds start at 1 on each attempt, whatever the map's seed, so all layouts meet
      // the same series of players. An error from the prover stops the search instead of counting
      // against the layout.
      if (!prover->Prove(text, static_cast<int>(prove), 1, r, error)) {
        std::cerr << "sphaera-map: generate: " << error << "\n";
        return EXIT_FAILS;
      }
      char rate[128];
      std::snprintf(rate, sizeof rate, "layout %d (hazard %.3f): won %d of %d (%.1f %%)", attempt + 1, hazard, r.wins,
                    r.tries, r.Percent());
      // endl flushes, so each rate is visible while the next layout is still being played.
      std::cout << rate << std::endl;
      inBand = band.Contains(r.Percent());
      if (!inBand) {
        // Too easy: more hazard; too hard: less. Halve the interval each time.
        if (r.Percent() > band.high) lo = hazard; else hi = hazard;
        hazard = (lo + hi) / 2;
        // Skips the writing below, so a layout outside the band leaves an existing output file
        // untouched.
        continue;
      }
    }
    // Writes the very text that was checked and played, not a newly generated one. Binary mode
    // keeps line ends the same on every platform, as byte-for-byte output needs.
    std::ofstream file(out, std::ios::binary);
    file << text;
    // Closing flushes the buffer, so a failure such as a full disk shows in the test that follows;
    // testing before would miss it.
    file.close();
    if (!file) {
      std::cerr << "sphaera-map: cannot write " << out << "\n";
      return EXIT_FAILS;
    }
    std::cout << out << ": " << MapGenerator::Name(*difficulty) << ", " << length << " road pieces, clean line to "
              << MapGenerator::TargetValue(*difficulty, static_cast<int>(length));
    if (prover) std::cout << ", win rate inside " << band.low << " to " << band.high << " %";
    std::cout << "\n";
    return EXIT_CONFORMS;
  }
  // Reached only when proving: a run without it returns from its single pass.
  std::cerr << "sphaera-map: generate: no layout in " << MAX_ATTEMPTS << " won " << band.low << " to " << band.high
            << " % of the bot's tries; nothing written\n";
  return EXIT_FAILS;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  std::string command = args[0];
  // Removes the command so that the handlers see only their own arguments.
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << HELP;
    return EXIT_CONFORMS;
  }
  if (command == "check") return Check(args);
  if (command == "translate") return Translate(args);
  if (command == "preview") return Preview(args);
  if (command == "generate") {
    std::filesystem::path self = sph::BinaryDir();
    // Used when the binary's own folder cannot be found: argv[0] is resolved against the current
    // folder. The result serves only to look for the game beside the tool.
    if (self.empty()) self = std::filesystem::absolute(argv[0]).parent_path();
    return Generate(args, self);
  }
  return Usage("unknown command " + command);
}
