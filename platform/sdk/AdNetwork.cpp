/*
 * Forwards the game's ad calls to the current engine's AdSimulator and keeps the settings that
 * steer it. Loads and shows pass the ad object itself as a shared pointer, while the small state
 * changes (hide, destroy) are flags set here on the object. Settings, the event list, the log file
 * and the random generator live in one shared AdNetworkState, which Reset puts back to its
 * defaults. The rest is calculation on plain values: banner sizes, JSON lines, and a parser that
 * turns a settings text into an AdBehaviour.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Engine.h"
#include "platform/FloatChars.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/sdk/AdNetworkState.h"
#include "platform/sdk/AdSimulator.h"

namespace sph {

// These names are also the "format" values ToJsonLine writes, so changing one changes the event
// log.
std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::BANNER: return "banner";
    case AdFormat::INTERSTITIAL: return "interstitial";
    case AdFormat::REWARDED: return "rewarded";
    case AdFormat::REWARDED_INTERSTITIAL: return "rewarded_interstitial";
    case AdFormat::APP_OPEN: return "app_open";
  }
  return "unknown";
}

std::string_view AdPrecisionName(AdPrecision precision) {
  switch (precision) {
    case AdPrecision::UNKNOWN: return "UNKNOWN";
    case AdPrecision::ESTIMATED: return "ESTIMATED";
    case AdPrecision::PUBLISHER_PROVIDED: return "PUBLISHER_PROVIDED";
    case AdPrecision::PRECISE: return "PRECISE";
  }
  return "UNKNOWN";
}

std::string AdResponseInfo::ToString() const {
  return "Response ID: " + (responseId.empty() ? std::string("none") : responseId) +
         ", Adapter: " + (adapterName.empty() ? std::string("none") : adapterName);
}

std::string AdError::ToString() const {
  return "Domain: " + domain + ", Code: " + std::to_string(code) + ", Message: " + message +
         ", Cause: " + (cause.empty() ? std::string("none") : cause) + ", Response info: {" +
         responseInfo.ToString() + "}";
}

AdSize AdSize::AnchoredAdaptiveFullWidth() {
  // Without an engine the size is worked out for a 720 x 1280 portrait screen.
  int width = 720, height = 1280;
  if (Engine* e = Engine::CurrentOrNull()) {
    width = e->InputFrame().screenWidth;
    height = e->InputFrame().screenHeight;
  }
  // Points are device-independent: a phone's short side is about 360 of them.
  const double pixelsPerPoint = std::max(1.0, std::min(width, height) / 360.0);
  const double widthPoints = width / pixelsPerPoint;
  // On 720 x 1280 a point is 2 pixels, so the width is 360 points, 360 / 7 rounds to 51 and the
  // result is 102 pixels. Turned to 1280 x 720 the width is 640 points, 91 is cut to 90, and the
  // height is 180 pixels.
  const double heightPoints = std::clamp(std::round(widthPoints / 7.0), 50.0, 90.0);
  return {width, static_cast<int>(std::lround(heightPoints * pixelsPerPoint))};
}

float ShowingBanner::StripHeight(glm::ivec2 screen) const {
  const float w = static_cast<float>(std::max(screen.x, 1)), h = static_cast<float>(std::max(screen.y, 0));
  // A banner without a width of its own counts as sized for this screen, which makes the scale 1.
  const float sizedFor = static_cast<float>(widthPixels > 0 ? widthPixels : screen.x);
  const float height = static_cast<float>(std::max(heightPixels, 1)) * w / std::max(sizedFor, 1.0f);
  // A 720 x 102 banner on a 1080 x 1920 screen scales to 153 pixels, below the cap of 384. On 1280
  // x 720 it would be about 181, so the cap of 144 applies.
  return std::round(std::min(height, h * MAX_SHARE));
}

// ---------------------------------------------------------------- ad objects

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject(std::move(unitId)), size_(size), position_(position) {}

// The constructor is private, so make_shared cannot reach it. The object has to be owned by a
// shared_ptr from the start because LoadAd calls shared_from_this().
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

void BannerView::LoadAd(const AdRequest&) {
  if (auto* sim = AdSimulator::ForCurrentEngine("banner load")) sim->Load(shared_from_this());
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
}

void BannerView::Hide() { hidden_ = true; }

void BannerView::Destroy() {
  // Makes a second call harmless: "destroy" is recorded once per object.
  if (destroyed_) return;
  RecordAdEvent(format(), AdSlotOf(*this), "destroy");
  destroyed_ = true;
}

float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.height); }
float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.width); }

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (auto* sim = AdSimulator::ForCurrentEngine("interstitial load")) sim->Load(shared_from_this());
}

// All three flags count: an ad that has loaded but was already used or destroyed is not ready.
bool InterstitialAd::IsLoaded() const { return loaded_ && !used_ && !destroyed_; }

void InterstitialAd::Show() {
  if (auto* sim = AdSimulator::ForCurrentEngine("interstitial show")) sim->Show(shared_from_this());
}

void InterstitialAd::Destroy() {
  if (destroyed_) return;
  RecordAdEvent(format(), AdSlotOf(*this), "destroy");
  destroyed_ = true;
  loaded_ = false;
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

void RewardedAd::LoadAd(const AdRequest&) {
  if (auto* sim = AdSimulator::ForCurrentEngine("rewarded load")) sim->Load(shared_from_this());
}

bool RewardedAd::IsLoaded() const { return loaded_ && !used_ && !destroyed_; }

void RewardedAd::Show() {
  if (auto* sim = AdSimulator::ForCurrentEngine("rewarded show")) sim->Show(shared_from_this());
}

void RewardedAd::Destroy() {
  if (destroyed_) return;
  RecordAdEvent(format(), AdSlotOf(*this), "destroy");
  destroyed_ = true;
  loaded_ = false;
}

void RewardedInterstitialAd::Load(std::string unitId, const AdRequest&, LoadCallback callback) {
  if (auto* sim = AdSimulator::ForCurrentEngine("rewarded interstitial load"))
    sim->LoadRewardedInterstitial(std::move(unitId), std::move(callback));
}

void RewardedInterstitialAd::Show(std::function<void(const AdReward&)> onReward) {
  // Kept only for a show that plays: a refused show must not replace the
  // callback of the ad on screen.
  auto* sim = AdSimulator::ForCurrentEngine("rewarded interstitial show");
  if (!sim) return;
  // The callback is stored only if this very call turned used_ from false to true. That relies on
  // the simulator setting used_ inside Show; if it were set later, when the ad opens, the reward
  // callback would be lost. A second Show of the same ad finds used_ already true and leaves the
  // first callback in place.
  const bool wasUsed = used_;
  sim->Show(shared_from_this());
  if (!wasUsed && used_) onReward_ = std::move(onReward);
}

void RewardedInterstitialAd::Destroy() {
  if (destroyed_) return;
  RecordAdEvent(format(), AdSlotOf(*this), "destroy");
  // There is no loaded flag to clear here: the ad object is handed over by the load callback
  // instead of being loaded in place.
  destroyed_ = true;
}

// The orientation and the request are accepted but have no effect on the load.
void AppOpenAd::Load(std::string unitId, AdOrientation, const AdRequest&, LoadCallback callback) {
  if (auto* sim = AdSimulator::ForCurrentEngine("app-open load"))
    sim->LoadAppOpen(std::move(unitId), std::move(callback));
}

void AppOpenAd::Show() {
  if (auto* sim = AdSimulator::ForCurrentEngine("app-open show")) sim->Show(shared_from_this());
}

void AppOpenAd::Destroy() {
  if (destroyed_) return;
  RecordAdEvent(format(), AdSlotOf(*this), "destroy");
  destroyed_ = true;
}

// ---------------------------------------------------------------- control panel

void AdNetwork::Initialize(std::function<void()> onComplete) {
  if (auto* sim = AdSimulator::ForCurrentEngine("initialisation")) sim->Initialize(std::move(onComplete));
}

bool AdNetwork::IsInitialized() { return AdState().initialized; }

// Overwrites every format, including one configured on its own before, so the general call has to
// come before the specific ones.
void AdNetwork::Configure(const AdBehaviour& behaviour) { AdState().behaviours.fill(behaviour); }

void AdNetwork::Configure(AdFormat format, const AdBehaviour& behaviour) {
  // The enumerator's value is the index, so the array needs an entry for each AdFormat.
  AdState().behaviours[static_cast<size_t>(format)] = behaviour;
}

AdBehaviour AdNetwork::Behaviour(AdFormat format) { return AdState().behaviours[static_cast<size_t>(format)]; }

void AdNetwork::Seed(uint64_t seed) { AdState().rng.Seed(seed); }

void AdNetwork::SetInteractive(bool interactive) { AdState().interactive = interactive; }
bool AdNetwork::IsInteractive() { return AdState().interactive; }

void AdNetwork::UserClose() {
  if (auto* sim = AdSimulator::OnCurrentEngine()) sim->UserClose();
}

void AdNetwork::TapBanner() {
  if (auto* sim = AdSimulator::OnCurrentEngine()) sim->TapBanner();
}

std::optional<ShowingAd> AdNetwork::Showing() {
  auto* sim = AdSimulator::OnCurrentEngine();
  return sim ? sim->Showing() : std::nullopt;
}

std::optional<ShowingBanner> AdNetwork::VisibleBanner() {
  auto* sim = AdSimulator::OnCurrentEngine();
  return sim ? sim->VisibleBanner() : std::nullopt;
}

// Returns a copy; events raised afterwards do not appear in it.
std::vector<AdLoggedEvent> AdNetwork::LoggedEvents() { return AdState().events; }
void AdNetwork::ClearLoggedEvents() { AdState().events.clear(); }

bool AdNetwork::SetLogFile(const std::filesystem::path& file) {
  AdNetworkState& s = AdState();
  // The old file is closed first because opening a stream that is already open fails. A failed
  // call therefore also ends logging to the previous file.
  CloseAdLogFile(s);
  // Appending keeps the lines of earlier runs, and binary mode keeps line ends the same on every
  // platform.
  s.logFile.open(file, std::ios::out | std::ios::app | std::ios::binary);
  if (s.logFile.is_open()) {
    s.logPath = file;
    return true;
  }
  // Drops the error flag the failed open left on the shared stream.
  s.logFile.clear();
  Log::Error("Ads: cannot open the event log '" + file.string() + "'; events are kept in memory only");
  return false;
}

void AdNetwork::CloseLogFile() { CloseAdLogFile(AdState()); }

std::filesystem::path AdNetwork::LogFileIn(const std::filesystem::path& dataDir) { return dataDir / "ads.jsonl"; }

std::string AdNetwork::ToJsonLine(const AdLoggedEvent& event) {
  // The ordered type writes the keys in the order they are added. Line breaks inside a value are
  // escaped by dump, so the result stays one line; it carries no line end of its own.
  nlohmann::ordered_json line;
  line["format"] = AdFormatName(event.format);
  line["slot"] = event.slot;
  line["event"] = event.event;
  line["time"] = event.gameSeconds;
  line["unix"] = event.unixSeconds;
  // Unit ids and placements are configuration text: bytes that are not UTF-8
  // become U+FFFD rather than losing the line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AdNetwork::Reset() {
  AdNetworkState& s = AdState();
  // Copied: clearing a simulator resumes its engine, whose handlers may use the network.
  const auto simulators = s.simulators;
  // Runs before the fields below are reset, so whatever the resumed handlers change or log in that
  // state is wiped too.
  for (AdSimulator* sim : simulators) sim->Clear();
  s.behaviours.fill(AdBehaviour{});
  s.rng.Seed(DEFAULT_AD_SEED);
  s.initialized = false;
  s.interactive = false;
  // Restarting the count together with the seed lets a run after Reset repeat the same ids and
  // draws.
  s.nextResponseId = 1;
  s.events.clear();
  CloseAdLogFile(s);
  Network::SetReachable(true);
}

// ---------------------------------------------------------------- settings text

namespace {

// Strips spaces and tabs only, not line breaks. The result points into the caller's text and is
// valid only as long as that is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<double> ReadNumber(std::string_view s) {
  double d = 0;
  auto [end, ec] = FromChars(s.data(), s.data() + s.size(), d);
  // The whole text has to be used up, so "5s" is refused rather than read as 5; infinity and NaN
  // are refused as well.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Shortest text that reads back as `d` ("0", "0.1", "600").
std::string NumberText(double d) {
  char buf[32];
  const auto written = ToChars(buf, buf + sizeof buf, d);
  return std::string(buf, written.ptr);
}

// An empty result marks text that is neither word, so the caller can tell a mistake from "off".
// The match is exact: "On" is not accepted.
std::optional<bool> ReadSwitch(std::string_view s) {
  if (s == "on") return true;
  if (s == "off") return false;
  return std::nullopt;
}

// Reads "S" seconds within [min, max] into `out`; false with `error` set.
bool ReadSeconds(std::string_view item, std::string_view value, double min, double max, double& out,
                 std::string& error) {
  auto d = ReadNumber(value);
  if (!d) {
    error = std::string(item) + ": not a number of seconds";
    return false;
  }
  // Both limits are allowed values. `out` is written only after this check, so a refused item
  // leaves it as it was.
  if (*d < min || *d > max) {
    error = std::string(item) + ": seconds must be from " + NumberText(min) + " to " + NumberText(max);
    return false;
  }
  out = *d;
  return true;
}

}  // namespace

bool AdNetwork::ParseSettings(std::string_view text, AdBehaviour& inout, std::optional<bool>& net,
                              std::string& error) {
  // Items are applied to copies, which are written back only when the whole text was good. With
  // "latency=1,fill=maybe" the first item is fine, yet the caller's latency stays unchanged. When
  // a setting appears twice, the later one wins.
  AdBehaviour b = inout;
  std::optional<bool> n = net;
  size_t start = 0;
  // The comparison includes the end so that a trailing comma gives one more, empty item and is
  // refused. Without one, `start` ends up one past the size and the loop stops.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = Trim(text.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) {
      // A blank text is valid and changes nothing, while "," or "fill=always," is an error.
      if (Trim(text).empty()) break;  // no settings at all
      error = "an empty item between commas";
      return false;
    }
    // Only the first '=' separates; a further one stays in the value and fails there.
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = std::string(item) + ": expected NAME=VALUE";
      return false;
    }
    const std::string_view key = Trim(item.substr(0, eq));
    const std::string_view value = Trim(item.substr(eq + 1));
    const std::string itemText(item);
    if (key == "fill") {
      if (value == "always") {
        b.fill = AdBehaviour::Fill::ALWAYS;
      } else if (value == "never") {
        b.fill = AdBehaviour::Fill::NEVER;
      } else if (auto p = ReadNumber(value); p && *p >= 0.0 && *p <= 1.0) {
        // "fill=0.25" gives CHANCE with 0.25. The words always and never leave fillChance alone,
        // since it counts only with CHANCE.
        b.fill = AdBehaviour::Fill::CHANCE;
        b.fillChance = *p;
      } else {
        error = itemText + ": not always, never or a chance from 0 to 1";
        return false;
      }
    } else if (key == "latency") {
      if (!ReadSeconds(item, value, 0.0, 600.0, b.latencySeconds, error)) return false;
    } else if (key == "length") {
      // The length starts at 0.1, so unlike the latency it cannot be zero.
      if (!ReadSeconds(item, value, 0.1, 600.0, b.lengthSeconds, error)) return false;
    } else if (key == "watch") {
      if (value == "full") {
        b.watch = AdBehaviour::Watch::FULL;
      } else if (value == "early") {
        b.watch = AdBehaviour::Watch::EARLY;
      } else {
        // Checked first so that a wrong word gets the message listing the accepted words; after
        // this, ReadSeconds can fail only on the range, as with "watch=900".
        if (!ReadNumber(value)) {
          error = itemText + ": not full, early or a number of seconds";
          return false;
        }
        if (!ReadSeconds(item, value, 0.0, 600.0, b.closeAfterSeconds, error)) return false;
        b.watch = AdBehaviour::Watch::AFTER;
      }
    } else if (key == "show-error") {
      auto on = ReadSwitch(value);
      if (!on) {
        error = itemText + ": not on or off";
        return false;
      }
      b.showError = *on;
    } else if (key == "net") {
      auto on = ReadSwitch(value);
      if (!on) {
        error = itemText + ": not on or off";
        return false;
      }
      // Stays what the caller passed in when no item names net.
      n = *on;
    } else {
      error = itemText + ": unknown setting (fill, latency, length, watch, show-error, net)";
      return false;
    }
  }
  inout = b;
  net = n;
  return true;
}

}  // namespace sph
