/*
 * Renders the JSON made by BotReport::ToJson as one HTML page with inline styles and SVG charts.
 * Render is the entry point: it writes the head and summary, then the gold chart, three charts per
 * course, the group tables and the table of levels, joining the strings its helpers return. The
 * charts share one canvas size and one set of margins, and their text and grid lines take their
 * look from the CSS classes Render writes. The helpers read keys without checking for them, so a
 * key renamed or dropped in ToJson must be changed here as well.
 */
#include "app/BotReportPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/BotReport.h"
#include "platform/image/BallPalette.h"

namespace sph_app {

namespace {

using json = nlohmann::json;

// The margins leave a plot of 660 by 156, with its baseline at y = 184 and its top at y = 28. The
// top margin holds the title and legend, the bottom one the slot labels and axis name, the left
// one the tick labels.
constexpr int CHART_W = 720, CHART_H = 220;
constexpr int PAD_L = 48, PAD_R = 12, PAD_T = 28, PAD_B = 36;

// Colours of the fail causes, in BotReport::FAIL_CAUSES order.
constexpr const char* CAUSE_COLOURS[] = {"#8c6e52", "#2673cc", "#b0b4c0", "#555"};

// The format must take exactly one double. Output longer than 63 characters is cut by snprintf.
std::string F(double v, const char* format = "%.2f") {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string Percent(double rate) { return F(rate * 100, "%.0f") + " %"; }

// Scales the palette's channels from 0..1 to 0..255. Adding 0.5 before the cast rounds to the
// nearest step, so a channel of 0.5 becomes 128, written as 80.
std::string Hex(int value) {
  const auto c = sph::BallPalette::ColourFor(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f));
  return buf;
}

struct Frame {
  std::string svg;
  double plotW = CHART_W - PAD_L - PAD_R, plotH = CHART_H - PAD_T - PAD_B;
};

// An SVG with its title and a y axis from 0 to `top`, `ticks` steps.
Frame Open(const std::string& title, double top, int ticks, const std::string& unit) {
  // The SVG is returned without its closing tag: the caller appends its shapes to f.svg and then
  // adds the end tag itself.
  Frame f;
  f.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(CHART_W) + "\" height=\"" +
          std::to_string(CHART_H) + "\" viewBox=\"0 0 " + std::to_string(CHART_W) + " " + std::to_string(CHART_H) +
          "\" role=\"img\">";
  f.svg += "<text x=\"" + std::to_string(PAD_L) + "\" y=\"16\" class=\"t\">" + BotReportPage::Escape(title) + "</text>";
  for (int i = 0; i <= ticks; ++i) {
    // SVG y grows downwards, so heights are subtracted from the baseline. With top 200 and 5
    // ticks, i = 2 is the value 80 at y = 184 - 62.4 = 121.6.
    const double v = top * i / ticks, y = PAD_T + f.plotH - f.plotH * i / ticks;
    f.svg += "<line x1=\"" + std::to_string(PAD_L) + "\" x2=\"" + std::to_string(CHART_W - PAD_R) + "\" y1=\"" + F(y) +
             "\" y2=\"" + F(y) + "\" class=\"g\"/>";
    f.svg += "<text x=\"" + std::to_string(PAD_L - 6) + "\" y=\"" + F(y + 4) + "\" class=\"a\" text-anchor=\"end\">" +
             F(v, v == static_cast<int>(v) ? "%.0f" : "%.1f") + unit + "</text>";
  }
  return f;
}

// The title element gives the shape a tooltip in browsers. Negative sizes are clamped to 0 because
// SVG does not allow them. The tip is escaped here, while fill goes in as given.
std::string Rect(double x, double y, double w, double h, const std::string& fill, const std::string& tip) {
  return "<rect x=\"" + F(x) + "\" y=\"" + F(y) + "\" width=\"" + F(std::max(0.0, w)) + "\" height=\"" +
         F(std::max(0.0, h)) + "\" fill=\"" + fill + "\"><title>" + BotReportPage::Escape(tip) + "</title></rect>";
}

std::string Label(double x, double y, const std::string& text) {
  return "<text x=\"" + F(x) + "\" y=\"" + F(y) + "\" class=\"a\" text-anchor=\"middle\">" + BotReportPage::Escape(text) +
         "</text>";
}

// A nice top for an axis: 1, 2 or 5 times a power of ten, at least `v`.
double NiceTop(double v) {
  if (v <= 0) return 1;
  double p = 1;
  while (p * 10 <= v) p *= 10;
  // After the loop p is the largest power of ten not above v, or 1 for a smaller v. For 130, p is
  // 100 and the first multiple that reaches it is 200; for 70, p is 10 and 50 is too low, so the
  // top is 100.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= v) return m * p;
  return 10 * p;
}

// Steps of the y axis for a top made by NiceTop: whole counts stay whole.
int Ticks(double top) { return top <= 5 ? std::max(1, static_cast<int>(top)) : 5; }

std::string GoldChart(const json& gold) {
  double top = 0;
  for (const auto& g : gold) top = std::max(top, g.get<double>());
  // NiceTop returns at least 1, so the division by top below holds even when the wallet stayed at
  // 0. A top of 200 gets 5 ticks 40 apart, a top of 2 gets 2 ticks.
  top = NiceTop(top);
  Frame f = Open("Gold in the wallet after each level", top, Ticks(top), "");
  const size_t n = gold.size();
  std::string points;
  for (size_t i = 0; i < n; ++i) {
    // The first attempt sits on the left edge and the last on the right. A single attempt goes in
    // the middle, at x = 378, as n - 1 would be a division by zero.
    const double x = PAD_L + (n > 1 ? f.plotW * i / (n - 1) : f.plotW / 2);
    const double y = PAD_T + f.plotH - f.plotH * gold[i].get<double>() / top;
    points += F(x) + "," + F(y) + " ";
    f.svg += "<circle cx=\"" + F(x) + "\" cy=\"" + F(y) + "\" r=\"3\" fill=\"#e0a020\"><title>attempt " +
             std::to_string(i + 1) + ": " + std::to_string(gold[i].get<int>()) + " gold</title></circle>";
    // Up to 30 attempts are all numbered. Beyond that labels are thinned so they don't run
    // together: 60 attempts give a step of 5 and the labels 1, 6, 11 up to 56.
    if (n <= 30 || i % (n / 15 + 1) == 0) f.svg += Label(x, CHART_H - PAD_B + 16, std::to_string(i + 1));
  }
  // SVG fills a polyline with black by default, so fill must be none to leave just the line.
  f.svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#e0a020\" stroke-width=\"2\"/>";
  f.svg += Label(PAD_L + f.plotW / 2, CHART_H - 4, "attempt");
  return f.svg + "</svg>";
}

// One bar group per course.
struct Slots {
  double width, gap;
  // Shares the plot width evenly and keeps a fifth of each slot as gap, half on either side of the
  // bar. Five courses give slots of 132 with bars of 105.6, the first starting at x = 61.2.
  // Counting at least one slot avoids dividing by zero when there are no courses.
  Slots(const Frame& f, size_t n) : width(f.plotW / std::max<size_t>(n, 1)), gap(width * 0.2) {}
  double X(size_t i) const { return PAD_L + width * i + gap / 2; }
  double W() const { return width - gap; }
};

std::string WinRateChart(const json& courses) {
  Frame f = Open("Win rate per course", 100, 4, " %");
  Slots s(f, courses.size());
  for (size_t i = 0; i < courses.size(); ++i) {
    const json& c = courses[i];
    // The axis is labelled 0 to 100 but winRate runs from 0 to 1, so it scales the plot height
    // directly: 0.75 gives a bar 117 high.
    const double rate = c["winRate"].get<double>(), h = f.plotH * rate;
    const std::string name = "course " + std::to_string(c["course"].get<int>());
    f.svg += Rect(s.X(i), PAD_T + f.plotH - h, s.W(), h, "#3aa55d",
                  name + ": " + std::to_string(c["wins"].get<int>()) + " of " + std::to_string(c["attempts"].get<int>()));
    f.svg += Label(s.X(i) + s.W() / 2, CHART_H - PAD_B + 16, std::to_string(c["course"].get<int>()));
  }
  f.svg += Label(PAD_L + f.plotW / 2, CHART_H - 4, "course");
  return f.svg + "</svg>";
}

std::string FailChart(const json& courses) {
  double top = 0;
  for (const auto& c : courses) {
    double sum = 0;
    // The causes are stacked in one bar, so the axis has to fit their sum and not the largest
    // single count.
    for (const char* cause : BotReport::FAIL_CAUSES) sum += c["fails"][cause].get<double>();
    top = std::max(top, sum);
  }
  top = NiceTop(top);
  Frame f = Open("Fails per course, by cause", top, Ticks(top), "");
  Slots s(f, courses.size());
  for (size_t i = 0; i < courses.size(); ++i) {
    // The stack grows up from the baseline, and y is the top edge of the last piece. With 2 stone
    // and 1 water the top is 5: stone is 62.4 high from y = 121.6, and water is 31.2 high from y =
    // 90.4.
    double y = PAD_T + f.plotH;
    for (size_t k = 0; k < std::size(BotReport::FAIL_CAUSES); ++k) {
      const int n = courses[i]["fails"][BotReport::FAIL_CAUSES[k]].get<int>();
      const double h = f.plotH * n / top;
      y -= h;
      // A cause without fails draws nothing, but k still advances, which keeps the colours in step
      // with the causes and the legend.
      if (n) f.svg += Rect(s.X(i), y, s.W(), h, CAUSE_COLOURS[k], std::string(BotReport::FAIL_CAUSES[k]) + ": " + std::to_string(n));
    }
    f.svg += Label(s.X(i) + s.W() / 2, CHART_H - PAD_B + 16, std::to_string(courses[i]["course"].get<int>()));
  }
  for (size_t k = 0; k < std::size(BotReport::FAIL_CAUSES); ++k) {
    // Lays the legend out in 90-wide steps that end at the right margin, which puts the four
    // entries at x = 348, 438, 528 and 618. A new cause moves the start further left, towards the
    // title.
    const double x = CHART_W - PAD_R - 90.0 * (std::size(BotReport::FAIL_CAUSES) - k);
    f.svg += Rect(x, 6, 10, 10, CAUSE_COLOURS[k], BotReport::FAIL_CAUSES[k]);
    f.svg += "<text x=\"" + F(x + 14) + "\" y=\"15\" class=\"a\">" + BotReport::FAIL_CAUSES[k] + "</text>";
  }
  f.svg += Label(PAD_L + f.plotW / 2, CHART_H - 4, "course");
  return f.svg + "</svg>";
}

// The ball values the wins of each course finished with, on a value axis
// (2, 4, 8 … doubling each step): one dot per value a course finished with,
// in its ball colour, its area growing with the wins that finished there.
std::string ValueChart(const json& courses) {
  int highest = 1;  // log2 of the largest value met, at least 2 on the axis
  for (const auto& c : courses)
    for (const auto& [v, n] : c["ballValues"].items())
      highest = std::max(highest, static_cast<int>(std::ceil(std::log2(std::max(2, std::stoi(v))))));
  // Builds its own frame because Open draws a linear axis from 0, while this one has a line per
  // power of two.
  Frame f;
  f.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(CHART_W) + "\" height=\"" +
          std::to_string(CHART_H) + "\" viewBox=\"0 0 " + std::to_string(CHART_W) + " " + std::to_string(CHART_H) +
          "\" role=\"img\">";
  f.svg += "<text x=\"" + std::to_string(PAD_L) + "\" y=\"16\" class=\"t\">Ball value at the finish</text>";
  // Steps 2^1 … 2^highest, with half a step of room below and above.
  const double steps = static_cast<double>(highest);
  // Maps a log2 value to y, one step being plotH / highest. With highest 3 a step is 52, so 2 lies
  // at y = 158, 4 at 106 and 8 at 54. Values between powers fall between the lines.
  auto yOf = [&](double log2v) { return PAD_T + f.plotH - f.plotH * (log2v - 0.5) / steps; };
  for (int k = 1; k <= highest; ++k) {
    const double y = yOf(k);
    f.svg += "<line x1=\"" + std::to_string(PAD_L) + "\" x2=\"" + std::to_string(CHART_W - PAD_R) + "\" y1=\"" + F(y) +
             "\" y2=\"" + F(y) + "\" class=\"g\"/>";
    f.svg += "<text x=\"" + std::to_string(PAD_L - 6) + "\" y=\"" + F(y + 4) + "\" class=\"a\" text-anchor=\"end\">" +
             std::to_string(1 << k) + "</text>";
  }
  Slots s(f, courses.size());
  for (size_t i = 0; i < courses.size(); ++i) {
    const double x = s.X(i) + s.W() / 2;
    for (const auto& [v, n] : courses[i]["ballValues"].items()) {
      const int value = std::stoi(v), wins = n.get<int>();
      if (wins <= 0) continue;
      // Values below 2 are drawn on the line for 2, as the axis has no place for them. The same
      // clamp is used when finding the highest step, while the tooltip still gives the real value.
      const double y = yOf(std::log2(std::max(2, value)));
      // The square root keeps the area, not the radius, roughly in line with the wins: 1 win gives
      // radius 5, 4 give 7, 9 give 9. The cap at half the bar width keeps a dot inside its slot
      // when there are many courses.
      const double r = std::min(3.0 + 2.0 * std::sqrt(static_cast<double>(wins)), s.W() / 2);
      f.svg += "<circle cx=\"" + F(x) + "\" cy=\"" + F(y) + "\" r=\"" + F(r) + "\" fill=\"" + Hex(value) +
               "\" stroke=\"#333\" stroke-width=\"0.5\"><title>course " + std::to_string(courses[i]["course"].get<int>()) +
               ": " + std::to_string(wins) + (wins == 1 ? " win" : " wins") + " with " + std::to_string(value) +
               "</title></circle>";
      f.svg += "<text x=\"" + F(x + r + 3) + "\" y=\"" + F(y + 4) + "\" class=\"a\">×" + std::to_string(wins) + "</text>";
    }
    f.svg += Label(x, CHART_H - PAD_B + 16, std::to_string(courses[i]["course"].get<int>()));
  }
  f.svg += Label(PAD_L + f.plotW / 2, CHART_H - 4, "course (dots: wins finishing with that value)");
  return f.svg + "</svg>";
}

std::string Seconds(const json& s) {
  // Group writes null when nothing was won, and reading the mean from null would fail, so that
  // case becomes a dash.
  return s.is_null() ? "–" : F(s["mean"].get<double>(), "%.1f") + " (" + F(s["min"].get<double>(), "%.1f") + "–" +
                                  F(s["max"].get<double>(), "%.1f") + ")";
}

std::string Values(const json& values) {
  // The JSON keys are text and come in text order, with "16" before "2". Converting them to int
  // before sorting gives numeric order.
  std::vector<std::pair<int, int>> sorted;  // value, wins; smallest value first
  for (const auto& [v, n] : values.items()) sorted.push_back({std::stoi(v), n.get<int>()});
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (const auto& [v, n] : sorted)
    out += "<span class=\"b\" style=\"background:" + Hex(v) + "\">" + std::to_string(v) + "</span>×" +
           std::to_string(n) + " ";
  return out.empty() ? "–" : out;
}

std::string Flows(const json& f) {
  // Each flow must be present in f. BotReport seeds them with 0 for a level as well as for a
  // group, so this serves both kinds of table.
  auto n = [&](const char* k) { return std::to_string(f[k].get<int>()); };
  return "skip " + n("skip_shown") + "/" + n("skip_taken") + "/" + n("skip_rewarded") + ", triple " + n("triple_shown") +
         "/" + n("triple_taken") + "/" + n("triple_rewarded");
}

std::string GroupRows(const json& groups, const char* key) {
  std::string rows;
  for (const auto& g : groups) {
    std::string fails;
    for (const char* c : BotReport::FAIL_CAUSES) fails += "<td>" + std::to_string(g["fails"][c].get<int>()) + "</td>";
    // A scene is a string and is taken without quotes, which dump would add. A course is a number,
    // and dump turns it into plain digits.
    rows += "<tr><td>" + BotReportPage::Escape(g[key].is_string() ? g[key].get<std::string>() : g[key].dump()) +
            "</td><td>" + std::to_string(g["attempts"].get<int>()) + "</td><td>" + std::to_string(g["wins"].get<int>()) +
            "</td><td>" + Percent(g["winRate"].get<double>()) + "</td><td>" + Values(g["ballValues"]) + "</td><td>" +
            std::to_string(g["goldPaid"].get<int>()) + "</td>" + fails + "<td>" + std::to_string(g["sawHits"].get<int>()) +
            "</td><td>" + Seconds(g["secondsToFinish"]) + "</td><td>" + Flows(g["adFlows"]) + "</td></tr>\n";
  }
  return rows;
}

std::string GroupTable(const char* title, const char* first, const json& groups, const char* key) {
  // The header cells must keep the order and number of the cells in GroupRows, including one per
  // fail cause at the same place. The title and first heading are inserted as markup, and Render
  // passes literals for them.
  std::string head = "<tr><th>" + std::string(first) +
                     "</th><th>attempts</th><th>wins</th><th>win rate</th><th>ball value at the finish</th><th>gold "
                     "paid</th>";
  for (const char* c : BotReport::FAIL_CAUSES) head += std::string("<th>fail: ") + c + "</th>";
  head += "<th>saw hits</th><th>seconds to finish: mean (min–max)</th><th>ad flows shown/taken/rewarded</th></tr>";
  return std::string("<h2>") + title + "</h2>\n<table>" + head + "\n" + GroupRows(groups, key) + "</table>\n";
}

}  // namespace

std::string BotReportPage::Escape(const std::string& text) {
  std::string out;
  // Each input character is looked at once and the output is not scanned again, so the ampersands
  // of the entities are not escaped a second time: <b> becomes &lt;b&gt;. Other bytes, including
  // those of UTF-8 sequences, pass through unchanged.
  for (char c : text) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  return out;
}

std::string BotReportPage::Render(const json& report) {
  const json& run = report["run"];
  const json& levels = report["levels"];
  // The wallet at the end is the gold after the last level added. A run without levels shows 0,
  // since back() needs a non-empty array.
  const int lastGold = levels.empty() ? 0 : levels.back()["gold"].get<int>();
  // The class names here are the ones the helpers write: t for chart titles, a for small chart
  // text, g for grid lines, b for the coloured value chips and s for the summary. Renaming one
  // means changing both sides.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Sphaera bot report</title>\n"
      "<style>body{font:14px/1.4 'DejaVu Sans',sans-serif;margin:24px;color:#1a1f29;background:#f6f7f9}"
      "h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:28px 0 8px}"
      "table{border-collapse:collapse;background:#fff}td,th{border:1px solid #d4d8e0;padding:3px 8px;text-align:right}"
      "th{background:#eceef2;font-weight:600}td:first-child{text-align:left}"
      "svg{background:#fff;border:1px solid #d4d8e0;margin:6px 6px 0 0}.t{font-size:14px;font-weight:600}"
      ".a{font-size:11px;fill:#4a5060}.g{stroke:#e6e8ee}"
      ".b{display:inline-block;min-width:28px;padding:0 4px;border-radius:9px;text-align:center;color:#1a1f29}"
      ".s{color:#4a5060}</style></head><body>\n";
  // firstLevel is in the run's numbers only when a variant was set, so contains must be asked
  // before the key is read.
  html += "<h1>Bot report</h1>\n<p class=\"s\">" + std::to_string(run["attempts"].get<int>()) + " levels played, " +
          std::to_string(run["wins"].get<int>()) + " won (" + Percent(run["winRate"].get<double>()) + "); " +
          std::to_string(run["goldPaid"].get<int>()) + " gold paid, " + std::to_string(lastGold) +
          " in the wallet at the end" +
          (run.contains("firstLevel") ? "; first level: " + run["firstLevel"].get<std::string>() : std::string()) +
          ". Fail causes: stone (a rolling stone), water (a fall), score (a saw took the "
          "last value); saw hits that only cost a value are counted apart.</p>\n";
  html += GoldChart(run["goldOverLevels"]) + "\n";
  html += WinRateChart(report["courses"]) + FailChart(report["courses"]) + ValueChart(report["courses"]) + "\n";
  html += GroupTable("Per course", "course", report["courses"], "course");
  html += GroupTable("Per scene", "scene", report["scenes"], "scene");
  html += "<h2>Per level</h2>\n<table><tr><th>attempt</th><th>level</th><th>course</th><th>scene</th><th>result</th>"
          "<th>ball value</th><th>gold paid</th><th>gold</th><th>seconds</th><th>fail cause</th><th>saw hits</th>"
          "<th>ad flows</th></tr>\n";
  // One row per attempt in play order, with cells matching the header above. A won level has a
  // null failCause, which becomes an empty cell.
  for (const auto& l : levels) {
    html += "<tr><td>" + std::to_string(l["attempt"].get<int>()) + "</td><td>" + std::to_string(l["level"].get<int>()) +
            "</td><td>" + std::to_string(l["course"].get<int>()) + "</td><td>" + Escape(l["scene"].get<std::string>()) +
            "</td><td>" + (l["won"].get<bool>() ? "won" : "lost") + "</td><td><span class=\"b\" style=\"background:" +
            Hex(l["ballValue"].get<int>()) + "\">" + std::to_string(l["ballValue"].get<int>()) + "</span></td><td>" +
            std::to_string(l["goldPaid"].get<int>()) + "</td><td>" + std::to_string(l["gold"].get<int>()) + "</td><td>" +
            F(l["seconds"].get<double>(), "%.1f") + "</td><td>" +
            (l["failCause"].is_null() ? "" : Escape(l["failCause"].get<std::string>())) + "</td><td>" +
            std::to_string(l["sawHits"].get<int>()) + "</td><td>" + Flows(l["adFlows"]) + "</td></tr>\n";
  }
  html += "</table>\n</body></html>\n";
  return html;
}

}  // namespace sph_app
