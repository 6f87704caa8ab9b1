/*
 * Bounds writes to an image's fill fraction.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace sph {

void Image::SetFillAmount(float amount) {
  // std::clamp would pass NaN through unchanged.
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace sph
