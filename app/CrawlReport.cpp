/*
 * Merges the crawls of several start states into one JSON report and renders that report as an
 * HTML page with an SVG graph. CrawlReportJson does the merging: screens with equal keys become
 * one entry, and edges are rewritten to refer to the merged entries. CrawlReportHtml and its
 * helpers read nothing but the JSON, so whatever the page is to show must first be put there.
 * WriteCrawlReport runs the steps in order and picks the format from the file name.
 */
#include "app/CrawlReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "app/BotReportPage.h"

namespace sph_app {

namespace {

using json = nlohmann::json;

// Graph layout, in SVG pixels: one column per distance from a start.
constexpr int BOX_W = 230, BOX_H = 34, COL_GAP = 90, ROW_GAP = 14, MARGIN = 20;

// One decimal is enough for pixel positions and keeps the SVG short: 68.25 is written with a
// single digit after the point.
std::string F(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string Esc(const std::string& s) { return BotReportPage::Escape(s); }

json PathJson(const std::vector<std::string>& path) { return path; }

// A label that fits the box: cut with an ellipsis.
std::string Fit(const std::string& s, size_t chars) {
  // The limit counts bytes, not characters, and must be at least 1. With a limit of 34, a 40-byte
  // ASCII name keeps its first 33 bytes and gets the ellipsis; text with multi-byte characters is
  // cut after fewer visible ones.
  if (s.size() <= chars) return s;
  size_t cut = chars - 1;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
  return s.substr(0, cut) + "…";
}

}  // namespace

// Crawls are taken in the order given, and that order decides the ids: the first screen met is
// "s0", the next new one "s1". For a screen or edge met again only its list of starts grows, apart
// from the shorter path a screen may take over.
json CrawlReportJson(const std::vector<CrawlResult>& crawls, const std::vector<CrawlFinding>& findings) {
  json report;
  report["starts"] = json::array();
  report["screens"] = json::array();
  report["edges"] = json::array();
  std::map<std::string, int> ids;  // screen key -> index in "screens"
  std::map<std::tuple<int, int, std::string>, int> edgeIds;
  for (const CrawlResult& r : crawls) {
    // These figures describe one crawl before merging, so their sums over all starts can exceed
    // the number of screens and edges listed in the report.
    json start = {{"name", r.start}, {"screens", r.screens.size()}, {"edges", r.OutEdges()},
                  {"actions", r.edges.size()}, {"capped", r.capped}, {"errors", r.errors}};
    report["starts"].push_back(start);
    // Translates this crawl's screen indexes, which its edges use, into indexes of the merged
    // list. It must be filled completely before the edges are read, as an edge may point to a
    // screen further on.
    std::vector<int> local(r.screens.size());
    for (size_t i = 0; i < r.screens.size(); ++i) {
      const CrawlNode& n = r.screens[i];
      const std::string key = n.screen.Key();
      auto it = ids.find(key);
      if (it == ids.end()) {
        // The index is the array's size before the push, so id "sN" is the element at position N.
        // GraphSvg relies on this to find a box from an id.
        it = ids.emplace(key, static_cast<int>(report["screens"].size())).first;
        report["screens"].push_back({{"id", "s" + std::to_string(it->second)},
                                     {"name", n.screen.Label()},
                                     {"scene", n.screen.scene},
                                     {"pages", n.screen.pages},
                                     {"panels", n.screen.panels},
                                     {"ad", n.screen.ad},
                                     {"quit", n.screen.quit},
                                     {"depth", n.path.size()},
                                     {"starts", json::array()},
                                     {"controls", n.screen.controls},
                                     {"path", PathJson(n.path)},
                                     {"path_start", r.start}});
      }
      // Taken after the push above, because growing the array can move its elements and leave an
      // earlier reference dangling.
      json& s = report["screens"][static_cast<size_t>(it->second)];
      s["starts"].push_back(r.start);
      // Depth, path and start change together, since a path makes sense only from its own start.
      // If one crawl needs 3 actions and a later one needs 1, the report shows the later path with
      // depth 1; on a tie the earlier one stays.
      if (n.path.size() < s["depth"].get<size_t>()) {
        s["depth"] = n.path.size();
        s["path"] = PathJson(n.path);
        s["path_start"] = r.start;
      }
      local[i] = it->second;
    }
    for (const CrawlEdge& e : r.edges) {
      const int from = local[static_cast<size_t>(e.from)], to = local[static_cast<size_t>(e.to)];
      // Edges are the same when both merged ends and the action agree. The time and the dead flag
      // come from the first crawl that had the edge; later crawls add only their start's name.
      auto key = std::make_tuple(from, to, e.action);
      auto it = edgeIds.find(key);
      if (it == edgeIds.end()) {
        it = edgeIds.emplace(key, static_cast<int>(report["edges"].size())).first;
        report["edges"].push_back({{"from", "s" + std::to_string(from)},
                                   {"to", "s" + std::to_string(to)},
                                   {"action", e.action},
                                   {"seconds", e.seconds},
                                   {"dead", e.dead},
                                   {"starts", json::array()}});
      }
      report["edges"][static_cast<size_t>(it->second)]["starts"].push_back(r.start);
    }
  }
  report["dead_controls"] = json::array();
  report["dead_ends"] = json::array();
  report["unreached_pages"] = json::array();
  report["layout"] = json::array();
  for (const CrawlFinding& f : findings) {
    // A finding without a reason gets null instead of an empty string, and Allowed tests for that
    // null to mark the row as not allowed.
    json j = {{"allowed", f.allowed.empty() ? json(nullptr) : json(f.allowed)}};
    if (f.kind == "dead-control") {
      j.update({{"control", f.subject}, {"screen", f.screen}, {"start", f.start}, {"path", f.path}});
      report["dead_controls"].push_back(j);
    } else if (f.kind == "dead-end") {
      j.update({{"screen", f.screen}, {"start", f.start}, {"path", f.path}});
      report["dead_ends"].push_back(j);
    } else if (f.kind == "layout") {
      j.update({{"problem", f.subject}, {"screen", f.screen}, {"start", f.start}, {"path", f.path}});
      report["layout"].push_back(j);
    } else {
      // Any other kind ends up here as an unreached page, with no start or path. A new kind of
      // finding needs its own branch above.
      j["page"] = f.subject;
      report["unreached_pages"].push_back(j);
    }
  }
  return report;
}

namespace {

// The screen graph: columns by depth, screens in the order met; edges as
// curves from a box's right side to another's left side.
std::string GraphSvg(const json& report) {
  // The report is const, and operator[] on a const json does not add a missing key but requires it
  // to exist. All the keys read here must therefore have been written by CrawlReportJson.
  const json& screens = report["screens"];
  std::set<std::string> deadEnd;
  // Dead ends are matched by the screen's name, not its id, so all boxes that share the name turn
  // red together.
  for (const json& d : report["dead_ends"]) deadEnd.insert(d["screen"].get<std::string>());
  std::map<size_t, int> perColumn;
  std::vector<std::pair<double, double>> at(screens.size());
  int rows = 1;
  size_t columns = 1;
  for (size_t i = 0; i < screens.size(); ++i) {
    const size_t depth = screens[i]["depth"].get<size_t>();
    // Each column fills from the top in report order, without regard to the edges.
    const int row = perColumn[depth]++;
    rows = std::max(rows, row + 1);
    columns = std::max(columns, depth + 1);
    // A column step is 320 pixels and a row step 48. The second screen at depth 2 thus sits at x =
    // 20 + 2 * 320 = 660 and y = 20 + 48 = 68.
    at[i] = {MARGIN + static_cast<double>(depth) * (BOX_W + COL_GAP), MARGIN + row * (BOX_H + ROW_GAP)};
  }
  // The last column has no gap after it, so one gap is taken off again: 3 columns give 40 + 960 -
  // 90 = 910, which is the last box's right edge at 890 plus the margin. With no screens, the
  // starting values of 1 still give a drawing of positive size.
  const int width = MARGIN * 2 + static_cast<int>(columns) * (BOX_W + COL_GAP) - COL_GAP;
  const int height = MARGIN * 2 + rows * (BOX_H + ROW_GAP) - ROW_GAP;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                    std::to_string(height) +
                    "\" role=\"img\"><defs><marker id=\"arrow\" viewBox=\"0 0 8 8\" refX=\"8\" refY=\"4\" "
                    "markerWidth=\"7\" markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0L8,4L0,8z\" fill=\"#7a8294\"/>"
                    "</marker></defs>";
  // Drops the leading "s": "s12" becomes 12, the position in both `screens` and `at`.
  auto index = [](const std::string& id) { return static_cast<size_t>(std::stoul(id.substr(1))); };
  for (const json& e : report["edges"]) {
    const size_t a = index(e["from"].get<std::string>()), b = index(e["to"].get<std::string>());
    // An action that stays on the same screen gets no curve; it is still listed among the JSON
    // edges.
    if (a == b) continue;
    const double x1 = at[a].first + BOX_W, y1 = at[a].second + BOX_H / 2.0;
    const double x2 = at[b].first, y2 = at[b].second + BOX_H / 2.0;
    // Going right, both control points lie halfway: from 250 to 340 the bend is 45 and both are at
    // 295. An edge to the same or an earlier column has no such middle, so it leaves 60 pixels to
    // the right and comes in from 60 pixels left of its target.
    const double bend = x2 > x1 ? (x2 - x1) / 2 : 60;
    const bool wait = e["action"] == "wait";
    svg += "<path d=\"M" + F(x1) + "," + F(y1) + " C" + F(x1 + bend) + "," + F(y1) + " " + F(x2 - bend) + "," + F(y2) +
           " " + F(x2) + "," + F(y2) + "\" class=\"" + (wait ? "ew" : "e") + "\" marker-end=\"url(#arrow)\"><title>" +
           Esc(e["action"].get<std::string>()) + "</title></path>";
  }
  // Boxes are written after the edges because SVG paints later elements on top; curves that cross
  // a box pass behind it. The upper line already shows the scene, so the lower one drops the
  // "SCENE: " prefix, while a name without one, such as "(quit)", is kept whole.
  for (size_t i = 0; i < screens.size(); ++i) {
    const json& s = screens[i];
    const std::string name = s["name"].get<std::string>();
    const bool dead = deadEnd.count(name) > 0;
    svg += "<g><title>" + Esc(s["id"].get<std::string>() + " " + name) + "</title><rect x=\"" + F(at[i].first) +
           "\" y=\"" + F(at[i].second) + "\" width=\"" + std::to_string(BOX_W) + "\" height=\"" +
           std::to_string(BOX_H) + "\" rx=\"5\" class=\"" + (dead ? "nd" : "n") + "\"/><text x=\"" +
           F(at[i].first + 6) + "\" y=\"" + F(at[i].second + 14) + "\" class=\"ns\">" +
           Esc(s["id"].get<std::string>() + " · " + s["scene"].get<std::string>()) + "</text><text x=\"" +
           F(at[i].first + 6) + "\" y=\"" + F(at[i].second + 28) + "\" class=\"nl\">" +
           Esc(Fit(name.substr(name.find(": ") == std::string::npos ? 0 : name.find(": ") + 2), 34)) + "</text></g>";
  }
  return svg + "</svg>";
}

// Joins the actions in the order they were taken; an empty path means that the screen is the start
// state itself.
std::string PathText(const json& path) {
  if (path.empty()) return "(the start)";
  std::string out;
  for (const json& a : path) out += (out.empty() ? "" : " → ") + a.get<std::string>();
  return out;
}

// Returns the whole table cell, so callers add it as the last column without a cell of their own.
std::string Allowed(const json& f) {
  return f["allowed"].is_null() ? "<td class=\"bad\">not allowed</td>" : "<td>" + Esc(f["allowed"].get<std::string>()) + "</td>";
}

}  // namespace

// Builds the page from top to bottom in one string. Names and messages from the report pass
// through Esc on their way into the markup, and a new column with such text has to do the same.
std::string CrawlReportHtml(const json& report) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Sphaera screen graph</title>\n"
      "<style>body{font:14px/1.4 'DejaVu Sans',sans-serif;margin:24px;color:#1a1f29;background:#f6f7f9}"
      "h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:28px 0 8px}"
      "table{border-collapse:collapse;background:#fff}td,th{border:1px solid #d4d8e0;padding:3px 8px;text-align:left}"
      "th{background:#eceef2;font-weight:600}.bad{color:#b3261e;font-weight:600}"
      ".g{overflow:auto;background:#fff;border:1px solid #d4d8e0}"
      ".n{fill:#eef3fb;stroke:#5b7fb8}.nd{fill:#fdecea;stroke:#b3261e;stroke-width:2}"
      ".ns{font-size:10px;fill:#4a5060}.nl{font-size:12px;fill:#1a1f29}"
      ".e{fill:none;stroke:#7a8294;stroke-width:1}.ew{fill:none;stroke:#c08a2e;stroke-width:1;stroke-dasharray:4 3}"
      ".s{color:#4a5060}</style></head><body>\n<h1>Screen graph</h1>\n";
  html += "<p class=\"s\">Every screen the crawler reached by tapping every control a finger can reach (grey "
          "arrows), pressing Back, or waiting (dashed: a time-out or the run itself). A screen is its scene and the "
          "panels shown. Red boxes are dead ends.</p>\n";
  html += "<table><tr><th>start state</th><th>screens</th><th>edges</th><th>actions tried</th><th>notes</th></tr>\n";
  for (const json& s : report["starts"]) {
    // The capped mark comes first, then the errors, separated by "; ". A crawl with neither leaves
    // the cell empty.
    std::string notes = s["capped"].get<bool>() ? "capped" : "";
    for (const json& e : s["errors"]) notes += (notes.empty() ? "" : "; ") + e.get<std::string>();
    html += "<tr><td>" + Esc(s["name"].get<std::string>()) + "</td><td>" + std::to_string(s["screens"].get<int>()) +
            "</td><td>" + std::to_string(s["edges"].get<int>()) + "</td><td>" + std::to_string(s["actions"].get<int>()) +
            "</td><td>" + Esc(notes) + "</td></tr>\n";
  }
  html += "</table>\n<h2>Graph</h2>\n<div class=\"g\">" + GraphSvg(report) + "</div>\n";

  html += "<h2>Dead controls</h2>\n";
  if (report["dead_controls"].empty()) html += "<p>None.</p>\n";
  else {
    html += "<table><tr><th>control</th><th>screen</th><th>start</th><th>reached by</th><th>allowed</th></tr>\n";
    for (const json& f : report["dead_controls"])
      html += "<tr><td>" + Esc(f["control"].get<std::string>()) + "</td><td>" + Esc(f["screen"].get<std::string>()) +
              "</td><td>" + Esc(f["start"].get<std::string>()) + "</td><td>" + Esc(PathText(f["path"])) + "</td>" +
              Allowed(f) + "</tr>\n";
    html += "</table>\n";
  }
  html += "<h2>Dead ends</h2>\n";
  if (report["dead_ends"].empty()) html += "<p>None.</p>\n";
  else {
    html += "<table><tr><th>screen</th><th>start</th><th>reached by</th><th>allowed</th></tr>\n";
    for (const json& f : report["dead_ends"])
      html += "<tr><td>" + Esc(f["screen"].get<std::string>()) + "</td><td>" + Esc(f["start"].get<std::string>()) +
              "</td><td>" + Esc(PathText(f["path"])) + "</td>" + Allowed(f) + "</tr>\n";
    html += "</table>\n";
  }
  html += "<h2>Unreached pages</h2>\n";
  if (report["unreached_pages"].empty()) html += "<p>None.</p>\n";
  else {
    html += "<table><tr><th>page</th><th>allowed</th></tr>\n";
    for (const json& f : report["unreached_pages"])
      html += "<tr><td>" + Esc(f["page"].get<std::string>()) + "</td>" + Allowed(f) + "</tr>\n";
    html += "</table>\n";
  }
  // Layout findings under the screen they were seen on, each problem once
  // (the same screen is often met from several start states).
  std::map<std::string, std::vector<const json*>> layoutOf;
  // The lists hold pointers into `report`, which stays unchanged until the page is finished.
  // Grouping by name puts screens with different ids but the same name under one heading.
  for (const json& f : report["layout"]) {
    std::vector<const json*>& list = layoutOf[f["screen"].get<std::string>()];
    // Only the first finding with a given problem text is kept, along with its start, path and
    // reason. The JSON report still has every one.
    const bool seen = std::any_of(list.begin(), list.end(), [&](const json* g) { return (*g)["problem"] == f["problem"]; });
    if (!seen) list.push_back(&f);
  }
  html += "<h2>Layout</h2>\n";
  if (layoutOf.empty()) html += "<p>No text overflows its box and no two controls overlap on any screen.</p>\n";
  else {
    html += "<table><tr><th>screen</th><th>problem</th><th>start</th><th>reached by</th><th>allowed</th></tr>\n";
    for (const auto& [screen, list] : layoutOf)
      for (size_t i = 0; i < list.size(); ++i) {
        const json& f = *list[i];
        html += "<tr>";
        // The first row carries the screen's cell and stretches it over the whole group. With 3
        // problems it spans 3 rows, and the other two rows must leave that cell out or their
        // columns would shift.
        if (i == 0)
          html += "<td rowspan=\"" + std::to_string(list.size()) + "\">" + Esc(screen) + "</td>";
        html += "<td>" + Esc(f["problem"].get<std::string>()) + "</td><td>" + Esc(f["start"].get<std::string>()) +
                "</td><td>" + Esc(PathText(f["path"])) + "</td>" + Allowed(f) + "</tr>\n";
      }
    html += "</table>\n";
  }
  html += "<h2>Screens</h2>\n<table><tr><th>id</th><th>screen</th><th>controls</th><th>layout problems</th>"
          "<th>reached by</th></tr>\n";
  for (const json& s : report["screens"]) {
    // Looked up by name as well, so screens sharing a name show the same number, counted after
    // repeated problems were dropped.
    const auto found = layoutOf.find(s["name"].get<std::string>());
    const size_t problems = found == layoutOf.end() ? 0 : found->second.size();
    html += "<tr><td>" + Esc(s["id"].get<std::string>()) + "</td><td>" + Esc(s["name"].get<std::string>()) +
            "</td><td>" + std::to_string(s["controls"].size()) + "</td>" +
            (problems ? "<td class=\"bad\">" + std::to_string(problems) + "</td>" : std::string("<td>0</td>")) + "<td>" +
            Esc(s["path_start"].get<std::string>() + ": " + PathText(s["path"])) + "</td></tr>\n";
  }
  return html + "</table>\n</body></html>\n";
}

bool WriteCrawlReport(const std::string& file, const std::vector<CrawlResult>& crawls,
                      const std::vector<CrawlFinding>& findings, std::string& error) {
  // The text is complete before the file is opened, so an exception while rendering leaves an
  // existing report untouched.
  const json report = CrawlReportJson(crawls, findings);
  // The test is case-sensitive and needs something before the ending: "graph.html" gives the page,
  // while "graph.HTML", "graph.json" and a bare ".html" give JSON.
  const bool html = file.size() > 5 && file.substr(file.size() - 5) == ".html";
  const std::string text = html ? CrawlReportHtml(report) : report.dump(2) + "\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Output is buffered, so a failure such as a full disk may show only at the flush; without that
  // check the function could report success for an incomplete file. Opening has already emptied an
  // older report by then.
  if (!out || !(out << text) || !out.flush()) {
    error = "cannot write the report '" + file + "'";
    return false;
  }
  return true;
}

}  // namespace sph_app
