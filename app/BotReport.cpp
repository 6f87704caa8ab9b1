/*
 * Turns the results of bot-played levels into records and sums them into a report. Levels must be
 * added in play order, because each record's goldPaid is measured against the wallet left by the
 * level before. ToJson groups the stored records by course, by scene and over the whole run, and
 * passes each set through Group. Write saves that JSON directly or hands it to BotReportPage for
 * HTML, so both formats show the same numbers.
 */
#include "app/BotReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/BotReportPage.h"

namespace sph_app {

namespace {

using json = nlohmann::json;

std::string Param(const sph::AnalyticsSdk::LoggedEvent& e, const char* name) {
  for (const auto& p : e.parameters)
    if (p.name == name) return p.value;
  return {};
}

// Sums records into one group's numbers.
json Group(const std::vector<const BotLevelRecord*>& records) {
  int wins = 0, gold = 0, sawHits = 0;
  std::map<std::string, int> values, fails, flows;
  // Causes and flows start at 0 so a group has the full set of keys even when nothing happened.
  // The page reads them with the const operator[] of nlohmann::json, which needs the key to exist.
  for (const char* c : BotReport::FAIL_CAUSES) fails[c] = 0;
  for (const char* f : BotReport::AD_FLOWS) flows[f] = 0;
  double sum = 0, lo = std::numeric_limits<double>::max(), hi = 0;
  for (const BotLevelRecord* r : records) {
    gold += r->goldPaid;
    sawHits += r->sawHits;
    for (const auto& [k, v] : r->adFlows) flows[k] += v;
    if (r->result.won) {
      ++wins;
      ++values[std::to_string(r->result.ballValue)];
      sum += r->result.seconds;
      lo = std::min(lo, r->result.seconds);
      hi = std::max(hi, r->result.seconds);
    } else {
      ++fails[r->failCause];
    }
  }
  const int attempts = static_cast<int>(records.size());
  // Without a win, lo would still be the largest double and the mean would divide by zero, so the
  // times become null. Wins of 10 and 14 seconds give mean 12, min 10 and max 14.
  json seconds = wins ? json{{"mean", sum / wins}, {"min", lo}, {"max", hi}} : json(nullptr);
  return {{"attempts", attempts},
          {"wins", wins},
          {"winRate", attempts ? static_cast<double>(wins) / attempts : 0.0},
          {"ballValues", values},
          {"goldPaid", gold},
          {"fails", fails},
          {"sawHits", sawHits},
          {"secondsToFinish", seconds},
          {"adFlows", flows}};
}

}  // namespace

BotReport::BotReport(int startGold)
    : lastGold_(startGold), eventsSeen_(sph::AnalyticsSdk::LoggedEvents().size()) {}

void BotReport::Add(const BotLevelResult& result, const std::string& scene,
                    const std::vector<sph::AnalyticsSdk::LoggedEvent>& events) {
  BotLevelRecord r;
  r.result = result;
  r.scene = scene;
  // A wallet going from 100 to 130 and then to 120 gives 30, then -10. lastGold_ moves on after
  // lost levels too.
  r.goldPaid = result.gold - lastGold_;
  lastGold_ = result.gold;
  for (const char* f : AD_FLOWS) r.adFlows[f] = 0;
  std::string reason;
  bool failShown = false;
  for (const auto& e : events) {
    const std::string action = Param(e, "m_name");
    if (e.name == "touch_obstacle") ++r.sawHits;
    if (e.name == "page_fail") {
      if (action == "show") {
        failShown = true;
        // If the page is shown more than once, the last reason stands, while skip_shown counts
        // each showing.
        reason = Param(e, "m_value");
        ++r.adFlows["skip_shown"];
      }
      if (action == "tap_skip") ++r.adFlows["skip_taken"];
      if (action == "show_reward_success") ++r.adFlows["skip_rewarded"];
    }
    if (e.name == "page_finish") {
      if (action == "show") ++r.adFlows["triple_shown"];
      if (action == "tap_reward") ++r.adFlows["triple_taken"];
      if (action == "show_reward_success") ++r.adFlows["triple_rewarded"];
    }
  }
  if (!result.won) {
    if (!failShown) r.failCause = "unknown";
    else if (reason == "kill") r.failCause = "stone";
    else if (reason == "water" || reason == "score") r.failCause = reason;
    else r.failCause = "unknown";
  }
  records_.push_back(std::move(r));
}

void BotReport::AddFromLog(const BotLevelResult& result, const std::string& scene) {
  std::vector<sph::AnalyticsSdk::LoggedEvent> all = sph::AnalyticsSdk::LoggedEvents();
  // A record cleared meanwhile starts over.
  if (eventsSeen_ > all.size()) eventsSeen_ = 0;
  // With 40 events seen and 55 logged, the level gets the 15 from index 40 on. The size and the
  // iterators come from the same copy, so they agree. Add does not move eventsSeen_; only this
  // method does after construction.
  std::vector<sph::AnalyticsSdk::LoggedEvent> mine(all.begin() + static_cast<std::ptrdiff_t>(eventsSeen_), all.end());
  eventsSeen_ = all.size();
  Add(result, scene, mine);
}

json BotReport::ToJson() const {
  json levels = json::array();
  std::map<int, std::vector<const BotLevelRecord*>> byCourse;
  std::map<std::string, std::vector<const BotLevelRecord*>> byScene;
  std::vector<const BotLevelRecord*> all;
  json goldOverLevels = json::array();
  for (size_t i = 0; i < records_.size(); ++i) {
    const BotLevelRecord& r = records_[i];
    levels.push_back({{"attempt", i + 1},
                      {"level", r.result.level},
                      {"course", r.result.course},
                      {"scene", r.scene},
                      {"won", r.result.won},
                      {"ballValue", r.result.ballValue},
                      {"gold", r.result.gold},
                      {"goldPaid", r.goldPaid},
                      {"seconds", r.result.seconds},
                      {"failCause", r.result.won ? json(nullptr) : json(r.failCause)},
                      {"sawHits", r.sawHits},
                      {"adFlows", r.adFlows}});
    // The groups hold pointers into records_, which stay valid because nothing is added to it
    // during this call.
    byCourse[r.result.course].push_back(&r);
    byScene[r.scene].push_back(&r);
    all.push_back(&r);
    goldOverLevels.push_back(r.result.gold);
  }
  json courses = json::array(), scenes = json::array();
  for (const auto& [course, rs] : byCourse) {
    json g = Group(rs);
    g["course"] = course;
    courses.push_back(std::move(g));
  }
  for (const auto& [scene, rs] : byScene) {
    json g = Group(rs);
    g["scene"] = scene;
    scenes.push_back(std::move(g));
  }
  json run = Group(all);
  run["goldOverLevels"] = goldOverLevels;
  if (!firstLevel_.empty()) run["firstLevel"] = firstLevel_;
  return {{"levels", levels}, {"courses", courses}, {"scenes", scenes}, {"run", run}};
}

bool BotReport::Write(const std::string& path, std::string& error) const {
  const std::string ext = std::filesystem::path(path).extension().string();
  std::string text;
  if (ext == ".json") text = ToJson().dump(2) + "\n";
  else if (ext == ".html") text = BotReportPage::Render(ToJson());
  else {
    error = "the report must end in .html or .json: " + path;
    return false;
  }
  // Opening truncates an existing file, so it comes after the extension check and after the whole
  // text is built.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a write that fails only at that point still shows in the check
  // below.
  out.close();
  if (!out) {
    error = "cannot write the report " + path;
    return false;
  }
  return true;
}

}  // namespace sph_app
