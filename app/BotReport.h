#pragma once
// What a bot run tells a designer about the courses: per level the outcome
// the bot printed, plus what the game reported meanwhile (the fail page's
// reason, saw hits, the ad offers shown and taken), grouped per course and
// per scene, with the gold over the whole run. Written as JSON for scripts
// (ToJson) or as one self-contained HTML page (BotReportPage).
//
// Fail causes are the reasons the fail page is reported with, by what did
// it: "stone" (a rolling stone, reported as "kill"), "water", and "score" (a
// saw or thorn hit the ball when it had no value left to lose); "unknown"
// when a lost level carried no reason. Saw hits that only cost a value are
// counted apart ("sawHits").
//
// Ad flows are the fail page's skip offer and the finish page's triple-gold
// offer: how often each was shown, tapped, and paid its reward.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace sph_app {

struct BotLevelRecord {
  BotLevelResult result;
  std::string scene;
  int goldPaid = 0;        // gold the level added (the wallet after it minus before it)
  std::string failCause;   // empty for a win; see above
  int sawHits = 0;
  std::map<std::string, int> adFlows;  // "skip_shown", "triple_rewarded", …
};

class BotReport {
 public:
  static constexpr const char* AD_FLOWS[] = {"skip_shown",   "skip_taken",   "skip_rewarded",
                                             "triple_shown", "triple_taken", "triple_rewarded"};
  static constexpr const char* FAIL_CAUSES[] = {"stone", "water", "score", "unknown"};

  // `startGold`: the wallet before the first level. Events logged before
  // the report is made belong to no level.
  explicit BotReport(int startGold = 0);

  // One level's result and the analytics events logged while it was played.
  void Add(const BotLevelResult& result, const std::string& scene,
           const std::vector<sph::AnalyticsSdk::LoggedEvent>& events);

  // Hooks onto the bot's results: reads the events logged since the last
  // result from the analytics record.
  void AddFromLog(const BotLevelResult& result, const std::string& scene);

  const std::vector<BotLevelRecord>& Records() const { return records_; }

  // The install's first-level variant (the experiment the run belongs to),
  // written into the run's numbers as "firstLevel"; empty: not written.
  void SetFirstLevel(std::string variant) { firstLevel_ = std::move(variant); }

  // {"levels": [...], "courses": [...], "scenes": [...], "run": {...}}; each
  // group: "attempts", "wins", "winRate" (0..1), "ballValues" (value → wins
  // finishing with it), "goldPaid", "fails" (cause → count), "sawHits",
  // "secondsToFinish" {"mean", "min", "max"} over wins, "adFlows"; the run
  // also "goldOverLevels" and "firstLevel" (when set).
  nlohmann::json ToJson() const;

  // Writes ToJson (FILE.json) or the HTML page (FILE.html); false with
  // `error` set for another extension or a file that cannot be written.
  bool Write(const std::string& path, std::string& error) const;

 private:
  int lastGold_;
  size_t eventsSeen_;
  std::vector<BotLevelRecord> records_;
  std::string firstLevel_;
};

}  // namespace sph_app
