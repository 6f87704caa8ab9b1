#pragma once
// A picture on a canvas: a sprite by name (the front end resolves it), tinted
// by the colour, optionally filled partially (progress bars, radial timers).
#include <string>

#include "platform/ui/Graphic.h"

namespace sph {

class Image : public Graphic {
 public:
  enum class Type { SIMPLE, SLICED, TILED, FILLED };
  enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_90, RADIAL_180, RADIAL_360 };

  std::string sprite;  // empty: a plain coloured rectangle
  Type type = Type::SIMPLE;
  FillMethod fillMethod = FillMethod::RADIAL_360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // The drawn fraction of a FILLED image, 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped; NaN is ignored

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace sph
