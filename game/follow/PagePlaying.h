#pragma once
// The panel shown while the ball runs: a progress bar from the ball to the
// end line and the two level labels. The bar moves only once ResetProgress
// has given it a distance to measure.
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
