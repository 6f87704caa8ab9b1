#pragma once
// Keeps the desktop loop from running faster than the display shows frames.
// Where the swap waits for the display (vsync honoured) a frame already
// lasts a period and nothing is left to sleep; where it returns at once
// (software GL, some compositors) the loop would spin a core on an idle
// page, so it sleeps out the rest of each display period instead. The swap's
// own time says nothing: software GL renders inside it.
namespace sph {

class FramePacer {
 public:
  static constexpr double DEFAULT_REFRESH_HZ = 60.0;

  // `refreshHz` of the display; 0 or less (unknown) counts as 60.
  explicit FramePacer(double refreshHz);

  double period() const { return period_; }

  // Seconds to sleep before the next frame, given how long this frame took
  // from its start to the end of its swap.
  double SleepAfter(double frameSeconds) const;

 private:
  double period_;
};

}  // namespace sph
