/*
 * Subtracts a frame's duration from the display period: 10 ms at 60 Hz leaves about 6.7 ms.
 */
#include "frontend/FramePacer.h"

namespace sph {

FramePacer::FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 0.0 ? refreshHz : DEFAULT_REFRESH_HZ)) {}

double FramePacer::SleepAfter(double frameSeconds) const {
  const double left = period_ - frameSeconds;
  return left > 0.0 ? left : 0.0;
}

}  // namespace sph
