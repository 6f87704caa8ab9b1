/*
 * Boils the crawls' results down to a list of findings and marks those the allow-list excuses.
 * CrawlAllowList reads its entries through Read and Parse, and they must be loaded before
 * CrawlFindings runs, as it asks Reason about each finding while collecting. Excused findings stay
 * in the list with their reason, which lets Unused go through the same list later to spot entries
 * that excused nothing.
 */
#include "app/CrawlFindings.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace sph_app {

namespace {

// Also strips '\r', so files with Windows line ends parse alike. Text of blanks alone gives an
// empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

// "dead-control Shop with Close -- known" becomes the kind dead-control, subject Shop, with Close
// and reason "known". Entries before a bad line stay in the list.
bool CrawlAllowList::Parse(const std::string& text, const std::string& file, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    const size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    if (kind != "dead-control" && kind != "dead-end" && kind != "unreached" && kind != "layout")
      return fail("'" + kind + "' is not dead-control, dead-end, unreached or layout");
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    // The added space lets a line ending in " --" match, so it gets the message about the missing
    // reason.
    const size_t dash = (rest + " ").find(" -- ");
    if (dash == std::string::npos) return fail("the entry needs ' -- ' and the reason it is allowed");
    // For such a line dash + 4 lies one past the end, where substr would throw; min holds it at
    // the end and gives empty text.
    Entry e{kind, Trim(rest.substr(0, dash)), "", Trim(rest.substr(std::min(rest.size(), dash + 4)))};
    // " with " splits just dead-control entries; in other kinds it stays part of the subject.
    if (const size_t with = (e.subject + " ").find(" with "); kind == "dead-control" && with != std::string::npos) {
      e.with = Trim(e.subject.substr(std::min(e.subject.size(), with + 6)));
      e.subject = Trim(e.subject.substr(0, with));
      if (e.with.empty()) return fail("'with' names no control");
    }
    if (e.subject.empty()) return fail("the entry names no " + std::string(kind == "dead-end" ? "screen" : kind == "unreached" ? "page" : "control"));
    if (e.reason.empty()) return fail("the entry gives no reason");
    entries_.push_back(std::move(e));
  }
  return true;
}

bool CrawlAllowList::Read(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the allow-list '" + file + "'";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return Parse(s.str(), file, error);
}

// The first matching entry wins. An entry with a 'with' control applies just to screens that hold
// it. The pointer leads into entries_ and ends its use when the list changes.
const std::string* CrawlAllowList::Reason(const CrawlFinding& f) const {
  for (const Entry& e : entries_) {
    if (e.kind != f.kind || e.subject != f.subject) continue;
    if (!e.with.empty() && std::find(f.controls.begin(), f.controls.end(), e.with) == f.controls.end()) continue;
    return &e.reason;
  }
  return nullptr;
}

std::vector<std::string> CrawlAllowList::Unused(const std::vector<CrawlFinding>& findings) const {
  // Entries are told apart by the address of their reason, so two with the same wording still
  // count separately.
  std::set<const std::string*> used;
  for (const CrawlFinding& f : findings)
    if (const std::string* why = Reason(f)) used.insert(why);
  std::vector<std::string> out;
  for (const Entry& e : entries_)
    if (!used.count(&e.reason)) out.push_back(e.kind + " " + e.subject + (e.with.empty() ? "" : " with " + e.with));
  return out;
}

std::vector<CrawlFinding> CrawlFindings(const std::vector<CrawlResult>& crawls, bool wholeGame,
                                        const CrawlAllowList& allow) {
  std::vector<CrawlFinding> out;
  // One finding per control or screen: the first start state that met it.
  std::set<std::string> met;
  auto add = [&](CrawlFinding f) {
    // The start state is not part of the key, so a control met from two starts counts once, but on
    // two screens twice.
    if (!met.insert(f.kind + "\n" + f.subject + "\n" + f.screen).second) return;
    if (const std::string* why = allow.Reason(f)) f.allowed = *why;
    out.push_back(std::move(f));
  };
  std::set<std::string> built, seen;
  for (const CrawlResult& r : crawls) {
    for (const CrawlEdge* e : r.DeadControls()) {
      const CrawlNode& at = r.screens[static_cast<size_t>(e->from)];
      add({"dead-control", r.start, e->action.substr(4), at.screen.Label(), at.path, at.screen.controls, ""});
    }
    for (const CrawlNode& at : r.screens)
      for (const std::string& problem : at.layout)
        add({"layout", r.start, problem, at.screen.Label(), at.path, at.screen.controls, ""});
    for (int i : r.DeadEnds()) {
      const CrawlNode& at = r.screens[static_cast<size_t>(i)];
      add({"dead-end", r.start, at.screen.Label(), at.screen.Label(), at.path, at.screen.controls, ""});
    }
    // Pages are pooled over all crawls before comparing: one built in one crawl and seen in
    // another is reached.
    built.insert(r.builtPages.begin(), r.builtPages.end());
    seen.insert(r.seenPages.begin(), r.seenPages.end());
  }
  if (wholeGame)
    for (const std::string& p : built)
      if (!seen.count(p)) add({"unreached", "", p, "", {}, {}, ""});
  return out;
}

}  // namespace sph_app
