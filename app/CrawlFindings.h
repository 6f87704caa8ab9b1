#pragma once
// What a crawl found, and the checked-in allow-list that lets a finding pass.
//
// The allow-list is a text file, one entry a line, '#' starts a comment:
//   KIND SUBJECT -- REASON
// KIND is dead-control (SUBJECT: the control's path, as the crawl names it,
// optionally "CONTROL with OTHER": only on screens where the control OTHER
// can be tapped too), dead-end (SUBJECT: the screen's name, e.g.
// "MainScene: fullLoading"), unreached (SUBJECT: "SCENE PAGE-PATH") or
// layout (SUBJECT: the layout check's line, "PAGE: what").
// Every entry needs its one-line reason.
#include <string>
#include <vector>

#include "app/Crawler.h"

namespace sph_app {

struct CrawlFinding {
  std::string kind;     // "dead-control", "dead-end", "unreached" or "layout"
  std::string start;    // the start state it was found from (empty for unreached pages)
  std::string subject;  // the control, the screen's name, or the page
  std::string screen;   // where: the screen's name
  std::vector<std::string> path;  // the actions from the start state to the screen
  std::vector<std::string> controls;  // the screen's controls
  std::string allowed;  // the allow-list's reason; empty: a failure
};

class CrawlAllowList {
 public:
  // False with "FILE:LINE: why" for an entry without a known kind, a subject or a reason.
  bool Parse(const std::string& text, const std::string& file, std::string& error);
  bool Read(const std::string& file, std::string& error);
  // The reason an entry gives for the finding, or nullptr.
  const std::string* Reason(const CrawlFinding& finding) const;
  size_t size() const { return entries_.size(); }
  // Entries that let none of `findings` pass ("KIND SUBJECT"): stale once
  // what they excuse is mended.
  std::vector<std::string> Unused(const std::vector<CrawlFinding>& findings) const;

 private:
  struct Entry {
    std::string kind, subject, with, reason;
  };
  std::vector<Entry> entries_;
};

// Every dead control and dead end of the crawls (once per control and
// screen, from the first start state that met it), and (when `wholeGame`: the
// crawls cover every start state) every page none of them showed; each with
// the allow-list's reason if it has one.
std::vector<CrawlFinding> CrawlFindings(const std::vector<CrawlResult>& crawls, bool wholeGame,
                                        const CrawlAllowList& allow);

}  // namespace sph_app
