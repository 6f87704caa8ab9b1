#pragma once
// Clips its descendants to its rectangle: the front end draws nothing outside
// it and the pointer hits nothing below it outside it (a scroll view's viewport).
#include "platform/Component.h"

namespace sph {

class RectMask2D final : public Component {
 public:
  void Awake() override;
};

}  // namespace sph
