#pragma once
// The bot report as one HTML page that opens anywhere without a network:
// inline CSS, and charts drawn as inline SVG from the report's numbers
// (gold over the run, win rate per course, fails by cause, the ball values
// the wins finished with in the balls' own colours), then tables per
// course, per scene and per level.
#include <string>

#include <nlohmann/json.hpp>

namespace sph_app {

class BotReportPage {
 public:
  // `report` is BotReport::ToJson().
  static std::string Render(const nlohmann::json& report);
  // Text made safe to stand in HTML: & < > " ' escaped.
  static std::string Escape(const std::string& text);
};

}  // namespace sph_app
