#pragma once
// Moves its object along a SplineComputer's path at a set speed, every frame
// of game time (Update, Time::deltaTime()).
//
// The position on the path is kept as a percent (0..1 of the whole path), so
// it survives the path being moved or reshaped. Travel is limited to the clip
// range clipFrom..clipTo (percents of the whole path); at its end the wrap
// mode decides: stop there, jump back to clipFrom, or turn round.
//
// While `follow` is on and a path is attached, the follower writes the world
// position (and, with followRotation, the rotation) of its object every
// frame, also when the speed is 0, so it keeps the object on a moving path.
// Turning `follow` off or disabling the component leaves the object where it
// is for other code to move.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/scene3d/Spline.h"

namespace sph {

class SplineComputer;

class SplineFollower : public Component {
 public:
  enum class WrapMode {
    STOP,       // stay at the end of the clip range (onEndReached once on arrival)
    LOOP,       // carry on from the other end of the clip range (onEndReached per lap)
    PING_PONG,  // turn round at either end
  };

  float followSpeed = 0.0f;    // path units per second of game time; negative runs backward
  bool follow = true;          // move and place the object each frame
  bool followRotation = true;  // also turn the object along the path (else position only)
  WrapMode wrapMode = WrapMode::STOP;
  // Called after the object was placed: reaching clipTo moving forward, and
  // clipFrom moving backward. A handler may change the follower freely.
  std::function<void()> onEndReached;
  std::function<void()> onBeginningReached;

  // Attaches to a path (nullptr detaches). The percent is kept and the object
  // is placed at once.
  void SetSpline(SplineComputer* spline);
  SplineComputer* spline() const;

  // Puts the follower at a percent of the whole path (clamped into the clip
  // range), moving forward again, and places the object at once.
  void Restart(double percent = 0.0);
  void RestartAtDistance(float distance);

  // Limits travel to from..to, percents of the whole path, each clamped to
  // 0..1 (swapped when given in reverse order). The current position is
  // brought into the range and the object placed at once.
  void SetClipRange(double from, double to);
  double clipFrom() const { return clipFrom_; }
  double clipTo() const { return clipTo_; }

  double percent() const { return percent_; }
  // Distance along the whole path in world units (0 with no path).
  float distance() const;
  // Where the follower stands now (world space).
  SplineSample Sample() const;
  // -1 while a ping-pong follower runs back, else 1.
  int direction() const { return direction_; }

  void Update() override;

 private:
  void Place();

  Ref<SplineComputer> spline_;
  double percent_ = 0.0;
  double clipFrom_ = 0.0;
  double clipTo_ = 1.0;
  int direction_ = 1;
};

}  // namespace sph
