#pragma once
// Wall-clock milliseconds of the named stages of a longer job (opening the
// window, loading the scene, the first frame), in the order they ran, so
// start-up can say where its time goes. Each Mark ends the stage that began
// at the previous mark (or at Start).
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace sph {

class StageTimes {
 public:
  using Clock = std::chrono::steady_clock;

  StageTimes() : start_(Clock::now()), last_(start_) {}

  // Starts over from now, forgetting every stage.
  void Start() {
    stages_.clear();
    start_ = last_ = Clock::now();
  }
  // Ends the running stage as `name`.
  void Mark(std::string name);

  const std::vector<std::pair<std::string, double>>& stages() const { return stages_; }
  // Milliseconds from Start to the last mark.
  double TotalMs() const;
  // Milliseconds of the named stage; 0 when it did not run.
  double Ms(const std::string& name) const;
  // "window 12.3 ms, shaders 4.0 ms, …, total 80.1 ms"
  std::string Line() const;

 private:
  Clock::time_point start_, last_;
  std::vector<std::pair<std::string, double>> stages_;
};

}  // namespace sph
