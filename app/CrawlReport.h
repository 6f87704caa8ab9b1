#pragma once
// The crawl's report: JSON with `screens`, `edges`, `dead_controls`,
// `dead_ends` and `unreached_pages` (and the figures of each start state),
// or one self-contained HTML page that draws the screen graph as inline SVG
// (screens in columns by their distance from a start, each box named after
// its screen) above the lists of findings.
//
// Screens met from several start states are one screen in the report: the
// same scene with the same panels shown.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CrawlFindings.h"
#include "app/Crawler.h"

namespace sph_app {

nlohmann::json CrawlReportJson(const std::vector<CrawlResult>& crawls, const std::vector<CrawlFinding>& findings);
std::string CrawlReportHtml(const nlohmann::json& report);
// .json or .html by the file's name; false with the reason.
bool WriteCrawlReport(const std::string& file, const std::vector<CrawlResult>& crawls,
                      const std::vector<CrawlFinding>& findings, std::string& error);

}  // namespace sph_app
