#pragma once
// The ad unit ids of both ad clients, read from one configuration file,
// assets/ads/units.json:
//   "production": the app's own unit per slot ("banner", "interstitial",
//                 "guide_interstitial", "rewarded", "revival_rewarded_interstitial",
//                 "no_start_rewarded", "rewarded_death", "rewarded_level",
//                 "rewarded_shop", "app_open")
//   "test":       the ad network's published test unit per format
//                 ("banner", "interstitial", "rewarded", "rewarded_interstitial",
//                 "app_open")
// A missing or malformed file (or a missing or non-text id) logs one error
// line and leaves every id empty: loads with an empty id then fail, nothing
// else breaks.
#include <map>
#include <string>
#include <string_view>

#include "platform/sdk/AdNetwork.h"

class AdUnits {
 public:
  static constexpr std::string_view RESOURCE = "ads/units";

  // Reads the file through the resources (a fresh copy each call).
  static AdUnits Load();
  // Parses the file's text; `source` names it in the error line.
  static AdUnits Parse(std::string_view text, std::string_view source);

  // The production id of a slot; empty when unknown.
  std::string Production(std::string_view slot) const;
  // The network's test id of a format; empty when unknown.
  std::string Test(sph::AdFormat format) const;

  bool ok() const { return ok_; }

 private:
  std::map<std::string, std::string, std::less<>> production_;
  std::map<std::string, std::string, std::less<>> test_;
  bool ok_ = false;
};
