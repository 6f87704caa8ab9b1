// sphaera-map: the studio's tool for map resources.
//   sphaera-map check FILE...     every problem of every file, one per line
//   sphaera-map translate FILE    the course description the builder reads, as JSON
//   sphaera-map preview FILE OUT.png [--width PX]   a top-down picture of the course
// Exit status: 0 when every file conforms, 1 when any does not (or cannot be
// read), 2 on bad usage.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MapPreview.h"
#include "level/Maker.h"
#include "level/MapReader.h"
#include "level/MapValidator.h"
#include "platform/image/PngFile.h"

namespace {

constexpr int EXIT_CONFORMS = 0;
constexpr int EXIT_FAILS = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: sphaera-map check FILE...\n"
    "       sphaera-map translate FILE\n"
    "       sphaera-map preview FILE OUT.png [--width PX]\n"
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
    "\n"
    "'sphaera-map COMMAND --help' tells more about a command.\n";

int Usage(const std::string& why) {
  std::cerr << "sphaera-map: " << why << "\n" << USAGE;
  return EXIT_USAGE;
}

// Reads, parses and validates one file. The document is kept for translation.
MapDocument CheckFile(const std::string& file) {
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
  if (!in.good() && !in.eof()) {
    MapDocument doc;
    doc.source = file;
    doc.problems.push_back({file, -1, "", "", "cannot be read"});
    return doc;
  }
  MapDocument doc = MapReader::Parse(text.str(), file);
  if (doc.Ok()) doc.problems = MapValidator::Validate(doc.root, doc.source);
  return doc;
}

// Splits the arguments after the command into files; false on an unknown
// option. "--" ends the options.
bool Files(const std::vector<std::string>& args, std::vector<std::string>& files, bool& help, std::string& bad) {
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
  if (!doc.Ok()) {
    for (const auto& p : doc.problems) std::cerr << p.ToString() << "\n";
    return EXIT_FAILS;
  }
  // A fresh builder: its cursor starts at 0, as for every course it builds.
  Maker maker;
  std::cout << maker.TransformTranslater(doc.Data()).dump(2) << "\n";
  return EXIT_CONFORMS;
}

int Preview(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int width = MapPreview::DEFAULT_WIDTH;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << HELP_PREVIEW;
      return EXIT_CONFORMS;
    }
    if (a == "--width") {
      if (i + 1 >= args.size()) return Usage("preview: --width needs a number of pixels");
      const std::string& v = args[++i];
      size_t used = 0;
      int w = 0;
      try {
        w = std::stoi(v, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != v.size() || w < MapPreview::MIN_WIDTH || w > MapPreview::MAX_WIDTH)
        return Usage("preview: --width must be a whole number of pixels from " + std::to_string(MapPreview::MIN_WIDTH) +
                     " to " + std::to_string(MapPreview::MAX_WIDTH) + ", not '" + v + "'");
      width = w;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("preview: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage("preview: give one map file and one picture to write");
  MapDocument doc = CheckFile(files[0]);
  if (!doc.Ok()) {
    for (const auto& p : doc.problems) std::cout << p.ToString() << "\n";
    return EXIT_FAILS;
  }
  Maker maker;
  std::string error;
  std::optional<sph::Canvas> picture = MapPreview::Draw(maker.TransformTranslater(doc.Data()), width, error);
  if (!picture || !sph::PngFile::Write(files[1], picture->Image(), &error)) {
    std::cerr << "sphaera-map: " << files[0] << ": " << error << "\n";
    return EXIT_FAILS;
  }
  std::cout << files[1] << ": " << picture->Width() << " x " << picture->Height() << " pixels\n";
  return EXIT_CONFORMS;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << HELP;
    return EXIT_CONFORMS;
  }
  if (command == "check") return Check(args);
  if (command == "translate") return Translate(args);
  if (command == "preview") return Preview(args);
  return Usage("unknown command " + command);
}
