/*
 * Turns a chain of clock readings into named durations: each mark measures from the one before,
 * and the total, lookup and printed line are all computed from the stored list.
 */
#include "frontend/StageTimes.h"

#include <cstdio>

namespace sph {

void StageTimes::Mark(std::string name) {
  const Clock::time_point now = Clock::now();
  stages_.emplace_back(std::move(name), std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
}

double StageTimes::TotalMs() const {
  double total = 0.0;
  for (const auto& stage : stages_) total += stage.second;
  return total;
}

double StageTimes::Ms(const std::string& name) const {
  // The first match wins, so a name marked twice reports its earlier duration, while TotalMs
  // counts both.
  for (const auto& stage : stages_)
    if (stage.first == name) return stage.second;
  return 0.0;
}

std::string StageTimes::Line() const {
  std::string line;
  char number[32];
  for (const auto& [name, ms] : stages_) {
    std::snprintf(number, sizeof number, " %.1f ms, ", ms);
    line += name + number;
  }
  std::snprintf(number, sizeof number, "total %.1f ms", TotalMs());
  return line + number;
}

}  // namespace sph
