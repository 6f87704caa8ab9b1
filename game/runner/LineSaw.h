#pragma once
// A saw that runs along its groove: its child 1 (the blade) spins about its
// local x once a second and slides to local z −3.5 and back, 2 s each way,
// for as long as the saw exists.
#include "platform/Component.h"

class LineSaw : public sph::Component {
 public:
  static constexpr float SPIN_DEGREES_PER_SECOND = 360.0f;
  static constexpr float SLIDE_TO_Z = -3.5f;     // local units
  static constexpr float SLIDE_SECONDS = 2.0f;   // each way

  void Start() override;
};
