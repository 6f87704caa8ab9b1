#pragma once
// Marks a follow-mode course: the root of one level's map, holding the spline
// the player's ball rides and, below it, the roadside balls, obstacles, water
// and the finish objects. The controller makes a fresh copy of the level's
// map at every restart; the map made last is `instance`.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class SplineComputer;
}

class FollowMap : public sph::Component {
 public:
  static inline sph::Ref<FollowMap> instance;

  sph::Ref<sph::SplineComputer> splineComputer;  // the track, scene data

  void Awake() override { instance = this; }
};
