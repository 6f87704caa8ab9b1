#pragma once
// An invisible wall across the road that reports, once per course build,
// that the player's ball reached this section: event "level_section_<level>"
// with the ball's score, the course index and the section (this object's
// name).
#include <string>

#include "platform/Component.h"

class SectionEvent : public sph::Component {
 public:
  bool flag = false;  // the section has been reported

  void Start() override;
  void OnTriggerEnter(sph::GameObject& other) override;

  // "level_section_" + level.
  static std::string EventName(int level);
};
