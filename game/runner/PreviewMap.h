#pragma once
// The camera rig of the preview flight: before each run it flies from where
// it stands over the course down to the ball in a fixed 1.5 s, whatever the
// distance, hands over to the main camera, and 3 s later returns to the pose
// it had when the scene started (ready for the next flight).
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Routine.h"

class PreviewMap : public sph::Component {
 public:
  static constexpr float FLIGHT_SECONDS = 1.5f;   // game seconds
  static constexpr float RESET_DELAY_SECONDS = 3.0f;

  glm::vec3 startPos{0.0f};          // end point of the flight (local)
  glm::vec3 startRotationV3{0.0f};   // end rotation angles, degrees
  glm::vec3 originPos{0.0f};         // the rig's local position at start
  glm::vec3 originRotationV3{0.0f};  // the rig's local rotation angles at start

  void Start() override;

  // Takes the ball's local position as the flight's end point.
  void Init();
  // Init, then fly. A flight still under way is replaced by the new one.
  void ToPlay();
  void ReSetTransform();

 private:
  sph::Routine Fly();
  sph::RoutineId flight_ = 0;
};
