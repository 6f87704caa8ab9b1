/*
 * Reads the ad unit ids from a JSON resource and looks them up by slot name or ad format. Loading
 * is all or nothing: Parse checks both groups through ReadGroup, and one missing or non-text entry
 * leaves the whole set empty with one logged error. Lookups never fail; an unknown id comes back
 * as an empty string.
 */
#include "ads/AdUnits.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

// Each name here is required in the file. The size is fixed, so drop a name without lowering it
// and an empty name is left, which ReadGroup would then demand as a key.
constexpr std::array<std::string_view, 10> PRODUCTION_SLOTS = {
    "banner",          "interstitial",   "guide_interstitial", "rewarded",      "revival_rewarded_interstitial",
    "no_start_rewarded", "rewarded_death", "rewarded_level",     "rewarded_shop", "app_open"};

constexpr std::array<sph::AdFormat, 5> TEST_FORMATS = {sph::AdFormat::BANNER, sph::AdFormat::INTERSTITIAL,
                                                        sph::AdFormat::REWARDED, sph::AdFormat::REWARDED_INTERSTITIAL,
                                                        sph::AdFormat::APP_OPEN};

// Reads every key of `keys` as a text under `group`; the first problem found, if any.
template <class Keys, class Name>
std::optional<std::string> ReadGroup(const nlohmann::json& root, std::string_view group, const Keys& keys, Name name,
                                     std::map<std::string, std::string, std::less<>>& out) {
  // May leave `out` partly filled when it stops at a problem, so the caller has to discard it.
  // Keys outside the list are ignored.
  const auto it = root.find(group);
  if (it == root.end() || !it->is_object()) return "no object \"" + std::string(group) + "\"";
  for (const auto& key : keys) {
    const std::string k(name(key));
    const auto v = it->find(k);
    if (v == it->end() || !v->is_string()) return "\"" + std::string(group) + "\" has no text \"" + k + "\"";
    out[k] = v->template get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

AdUnits AdUnits::Load() {
  const std::optional<std::string> text = sph::Resources::LoadText(RESOURCE);
  if (!text) {
    sph::Log::Error("AdUnits: no ad unit file \"" + std::string(RESOURCE) + "\"; every ad unit id is empty");
    return {};
  }
  return Parse(*text, RESOURCE);
}

AdUnits AdUnits::Parse(std::string_view text, std::string_view source) {
  AdUnits units;
  std::optional<std::string> problem;
  // With exceptions off, malformed text gives a discarded value, which the next line tests.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    problem = "not a JSON object";
  } else {
    problem = ReadGroup(root, "production", PRODUCTION_SLOTS, [](std::string_view s) { return s; },
                        units.production_);
    if (!problem)
      problem = ReadGroup(root, "test", TEST_FORMATS, [](sph::AdFormat f) { return sph::AdFormatName(f); },
                          units.test_);
  }
  if (problem) {
    sph::Log::Error("AdUnits: bad ad unit file \"" + std::string(source) + "\": " + *problem +
                    "; every ad unit id is empty");
    // Returns a fresh object, not `units`, which may hold entries read before the problem.
    return {};
  }
  units.ok_ = true;
  return units;
}

std::string AdUnits::Production(std::string_view slot) const {
  const auto it = production_.find(slot);
  return it == production_.end() ? std::string() : it->second;
}

std::string AdUnits::Test(sph::AdFormat format) const {
  // Uses the same AdFormatName as Parse, so the keys match.
  const auto it = test_.find(sph::AdFormatName(format));
  return it == test_.end() ? std::string() : it->second;
}
