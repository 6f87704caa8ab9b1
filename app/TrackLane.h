#pragma once
// The lane an autopilot steers for on a spline course: toward the nearest
// roadside ball of the ball's own value ahead, clear of obstacles and water.
// Distances are measured along the course's spline and across it, so bends
// do not fool it.
#include <string>
#include <vector>

namespace sph {
class GameObject;
class SplineComputer;
}  // namespace sph

namespace sph_app {

struct TrackLane {
  static constexpr float LOOK_AHEAD = 40.0f;    // scene units of track read ahead for balls
  static constexpr float DANGER_AHEAD = 24.0f;  // obstacles and water closer than this shape the line
  static constexpr float CLEARANCE = 1.6f;      // kept between the ball's edge and a hazard's

  // The lateral offset (within ±limit) to steer `ball` toward: the children
  // of `balls` carry values as tags, the children of each of `hazards` are
  // boxes to keep clear of (an "Untagged" one is disarmed).
  static float Choose(const sph::SplineComputer& spline, const sph::GameObject& ball, const std::string& want,
                      const sph::GameObject* balls, const std::vector<const sph::GameObject*>& hazards, float limit);
  // The child of `parent` named `name`, or null.
  static const sph::GameObject* Group(const sph::GameObject& parent, const char* name);
};

}  // namespace sph_app
