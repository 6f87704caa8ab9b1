#pragma once
// Turns readings of a monotonic counter (SDL's performance counter) into the
// real seconds of each frame. A frame never counts for more than
// MAX_FRAME_SECONDS: after a stall (a dragged window, a breakpoint, a resume)
// the game takes one long step instead of jumping ahead.
#include <cstdint>

namespace sph {

class FrameClock {
 public:
  static constexpr double MAX_FRAME_SECONDS = 0.1;
  static constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;

  // Seconds since the previous Tick; FIRST_FRAME_SECONDS for the first one
  // and after Reset. A counter that went backwards gives 0.
  double Tick(uint64_t counter, uint64_t countsPerSecond);
  // The next Tick starts a fresh interval (after a pause).
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  uint64_t last_ = 0;
};

}  // namespace sph
