#pragma once
// `sphaera --headless --crawl`: the screen crawler on the command line.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Crawler.h"

namespace sph_app {

// A start state: a name and the command line that builds it.
struct CrawlStartState {
  std::string name;
  CommandLine cl;
};

// The game as `cl` starts it, in a fresh store kept in memory: the ad and
// analytics services as it configures them, its --set settings, its scene,
// then its --script played to the end (a failed line fails the start).
CrawlStartFn StartFromCommandLine(const CommandLine& cl);

// A start-states file: "NAME: ARGUMENTS" a line ('#' comments), the
// arguments as on the command line; a --script path is relative to the file.
bool ReadCrawlStarts(const std::string& file, std::vector<CrawlStartState>& out, std::string& error);

// Crawls, prints the figures and the findings, writes the report; 0 when no
// finding is outside the allow-list, 1 otherwise, 2 for bad input.
// The resources root is set by the caller (the headless runner).
int RunCrawl(const CommandLine& cl);

}  // namespace sph_app
