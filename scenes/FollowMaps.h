#pragma once
// The follow scene's level maps, built from the level files under
// assets/follow/ ("follow/level1", "follow/level2" … until one is missing).
// Each map is a template whose root carries FollowMap and the spline; below
// it: the road tiles, the ground and stair colliders, the roadside balls
// ("EnemyList"), the obstacles, the water, the finish line and the stair of
// value blocks ("Stair").
#include <vector>

#include "platform/Prefab.h"
#include "scenes/FollowLevelFile.h"

class FollowMaps {
 public:

  // Every level file in order; a damaged file is logged and replaced by the
  // fallback level, and with no file at all the fallback is level 1.
  static std::vector<sph::Prefab> LoadAll();
  static sph::Prefab Build(const FollowLevelData& level);
  // Diameter of the ball of index k (0: ball 2 … 10: ball 2048), scene units.
  static float BallDiameter(int k);
  // A roadside ball of `value`, its tag the value; on `layer`, with gravity as asked.
  static sph::Prefab RoadsideBall(int value, int layer, bool gravity);
};
