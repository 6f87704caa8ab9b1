#pragma once
// The screen crawler: walks the interface breadth-first from a start state
// by tapping every control a finger could reach, and records the screen
// graph.
//
// Runs are deterministic, so a screen is reached by replaying the path of
// taps (and waits) that first led to it, in a fresh game built by the start
// function. Each screen is explored in a process of its own, forked from the
// crawler (which never builds a game itself); every action from the screen
// runs in a further fork, so all of them start from the same frame. Up to
// `jobs` screens are explored at once.
//
// From each screen: every control is tapped, and the game runs until the
// screen stays the same for `stableSeconds` (at most `tapSeconds` after the
// tap); separately the screen is left alone for up to `idleSeconds` to see
// whether a time-out or the run itself leads out of it. A tap after which
// the screen looks the same is also followed by a wait of up to
// `tapSeconds` ("tap X then wait"): it may have started a loading step that
// ends in a time-out; when that leads nowhere either, the control is tapped
// again, up to six times in all ("tap X (3 times)": a guide's Next).
//
// Verdicts: a control is dead when, frame by frame up to the end of its
// settling, the game with the tap is indistinguishable from the game left
// alone (CrawlProbe::Fingerprint: no page shown or hidden, no setting
// written, no analytics or ad event, no sound, no toast, no scene loaded).
// A screen is a dead end when neither a tap nor waiting leads to another
// screen. A page is unreached when it is built but no frame of the crawl
// shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CrawlProbe.h"

namespace sph {
class Engine;
class ScriptedInput;
}  // namespace sph

namespace sph_app {

// A fresh game at its start state, built in the process that explores.
struct CrawlGame {
  std::unique_ptr<sph::Engine> engine;
  std::shared_ptr<sph::ScriptedInput> input;
  std::shared_ptr<void> keep;  // whatever else the start needs alive (a log capture)
};
// Builds the game; false with `error` when the start state cannot be made.
using CrawlStartFn = std::function<bool(CrawlGame& game, std::string& error)>;

struct CrawlOptions {
  double dt = 1.0 / 60.0;       // seconds of game time per frame
  double stableSeconds = 3.5;   // a screen has settled once it stays the same this long (longer
                                // than the game's 2 and 3 s delays before a button shows)
  double tapSeconds = 12.0;     // a tap's settling ends at the latest this long after it
  double idleSeconds = 90.0;    // how long a screen is left alone (a run plays out in it)
  int maxDepth = 12;            // actions from the start state
  int maxScreens = 300;
  int jobs = 2;                 // screens explored at once
};

struct CrawlEdge {
  int from = 0;
  int to = -1;               // the screen reached; -1 while unknown
  std::string action;        // "tap CONTROL" or "wait"
  double seconds = 0;        // game seconds from the action until the screen settled
  bool dead = false;         // a tap that changed nothing observable
};

struct CrawlNode {
  CrawlScreen screen;
  std::vector<std::string> path;  // actions from the start state
  std::vector<double> pathSeconds;
  bool explored = false;         // false: past the depth or screen cap
  std::vector<std::string> layout;  // what the layout check found on it ("PAGE: what")
};

struct CrawlResult {
  std::string start;
  std::vector<CrawlNode> screens;  // screens[0] is the start
  std::vector<CrawlEdge> edges;
  std::set<std::string> builtPages;
  std::set<std::string> seenPages;
  std::vector<std::string> errors;  // a start that failed, a replay that went elsewhere
  bool capped = false;              // the depth or screen cap left screens unexplored

  // Screens with no edge to another screen (explored ones only).
  std::vector<int> DeadEnds() const;
  std::vector<const CrawlEdge*> DeadControls() const;
  std::vector<std::string> UnreachedPages() const;
  int OutEdges() const;  // edges that leave their screen
};

// Crawls from `start`; `name` names the start state in the result.
CrawlResult Crawl(const std::string& name, const CrawlStartFn& start, const CrawlOptions& options);

}  // namespace sph_app
