#pragma once
// The revive points of a course (its direct children, in child order) and
// the question where the ball would come back: the last point it passed.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

class ResLive;

class ResLiveManager : public sph::Component {
 public:
  static inline sph::Ref<ResLiveManager> instance;

  std::vector<sph::Ref<ResLive>> points;  // in child order

  void Awake() override;
  void Start() override;

  // Position of the last passed point, or (0, 0, 0) when none was passed.
  glm::vec3 FindResLivePoint() const;
};
