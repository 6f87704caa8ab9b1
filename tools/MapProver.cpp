/*
 * Measures a map's win rate by running the game as a child process. Prove builds a scratch assets
 * folder of links to the real assets plus the one map, plays a level per try, and reads the
 * outcome from the captured output. The folder goes when Prove returns, on failure too.
 */
#include "MapProver.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "platform/AssetsDir.h"

namespace fs = std::filesystem;

namespace {

// Within single quotes a POSIX shell takes all characters literally except the quote, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A scratch folder removed when it goes.
struct Scratch {
  // Stays empty when mkdtemp fails; Prove tests for that, and the destructor then removes nothing.
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "sphaera-prove-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) dir = made;
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

}  // namespace

MapProver::MapProver(fs::path game) : game_(std::move(game)) {}

fs::path MapProver::FindGame(const fs::path& toolDir) {
  std::error_code ec;
  for (const fs::path& p : {toolDir / "sphaera", toolDir / ".." / "app" / "sphaera"})
    if (fs::is_regular_file(p, ec)) return p.lexically_normal();
  return {};
}

bool MapProver::Prove(const std::string& mapText, int tries, uint64_t seed, ProveResult& out, std::string& error) const {
  out = {};
  Scratch scratch;
  if (scratch.dir.empty()) {
    error = "cannot make a scratch folder";
    return false;
  }
  // The game's own assets, with MapData holding only the map to prove.
  const fs::path assets = sph::AssetsDirFor(game_.parent_path());
  const fs::path mine = scratch.dir / "assets";
  std::error_code ec;
  fs::create_directories(mine / "MapData", ec);
  for (const auto& entry : fs::directory_iterator(assets, ec)) {
    // Linking the real MapData would collide with the folder made above.
    if (entry.path().filename() == "MapData") continue;
    // Link targets are absolute because a relative one would be resolved from the scratch folder.
    fs::create_directory_symlink(fs::absolute(entry.path()), mine / entry.path().filename(), ec);
    if (ec) break;
  }
  if (ec) {
    error = "cannot lay out the game's assets from " + assets.string() + " for the bot: " + ec.message();
    return false;
  }
  {
    std::ofstream map(mine / "MapData" / "9.json", std::ios::binary);
    map << mapText;
    if (!map) {
      error = "cannot write " + (mine / "MapData" / "9.json").string();
      return false;
    }
  }
  const std::regex result(R"(^scene MainScene level \d+ course 8 (won|lost) )");
  for (int i = 0; i < tries; ++i) {
    const uint64_t k = seed + static_cast<uint64_t>(i);
    const fs::path output = scratch.dir / ("out-" + std::to_string(i));
    // A data folder per try keeps one run's settings from reaching the next.
    const std::string command = Quote(game_.string()) + " --headless --scene MainScene --set LEVEL=2 --bot --levels 1 --seed " + std::to_string(k) +
                                " --bot-aim " + std::to_string(AIM_ERROR) + " --quiet --assets " + Quote(mine.string()) +
                                " --data-dir " + Quote((scratch.dir / ("data-" + std::to_string(i))).string()) +
                                " --set PATHCREATORID=8 >" + Quote(output.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    std::string line, outcome;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, result)) outcome = m[1];
    // A crash or a missing result ends the whole proof, so it cannot pass for a loss.
    if (status != 0 || outcome.empty()) {
      // The first stream has been read to its end, so the log is opened anew for the message.
      std::ifstream again(output);
      std::stringstream text;
      text << again.rdbuf();
      error = "try " + std::to_string(i + 1) + " (seed " + std::to_string(k) + ") gave no result: " + text.str();
      return false;
    }
    ++out.tries;
    out.wins += outcome == "won";
  }
  return true;
}
