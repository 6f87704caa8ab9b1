#pragma once
// A decoration that turns about y once a second for as long as it exists,
// and can pop up from a point.
#include <functional>

#include "platform/Component.h"

class SelfRotate : public sph::Component {
 public:
  static constexpr float SPIN_DEGREES_PER_SECOND = 360.0f;
  static constexpr float SHOW_UP_RISE = 3.0f;      // scene units
  static constexpr float SHOW_UP_SECONDS = 0.5f;

  void Start() override;

  // Places the object at (pt_x, pt_y, pt_z), raises it by 3 units over 0.5 s
  // (in-out back easing), then calls `callback` with the object and hides the
  // object if it is still shown.
  void ShowUp(float pt_x, float pt_y, float pt_z, std::function<void(sph::GameObject*)> callback);
};
