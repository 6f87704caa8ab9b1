#pragma once
// The panel shown while the ball runs: a progress bar and the two level
// labels. Given a distance to measure (ResetProgress and maxDistance), the
// bar shows how near the ball is to the end line; otherwise it shows the
// follow ball's progress along its track (FollowPlayer::TrackProgress).
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Slider;
class Text;
class Transform;
class GameObject;
}  // namespace sph

class PagePlaying : public sph::Component {
 public:
  sph::Ref<sph::Slider> slider;
  sph::Ref<sph::GameObject> endLine;
  sph::Ref<sph::GameObject> player;
  sph::Ref<sph::Text> currentLevelTxt;
  sph::Ref<sph::Text> nextLevelTxt;

  void OnEnable() override { maxDistance = 0.0f; }
  void Update() override;
  void ResetProgress(sph::GameObject* player, sph::GameObject* endline, int currentLevel, int nextLevel);
  void setProgress(float p);

 private:
  float maxDistance = 0.0f;  // scene units from the player to the end line when reset
};
