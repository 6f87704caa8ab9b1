/*
 * Feeds the progress bar once per frame. OnEnable zeroes maxDistance, which makes Update take the
 * value from the follow player's track progress. With no player, the bar keeps its last value.
 */
#include "follow/PagePlaying.h"

#include <string>

#include <glm/glm.hpp>

#include "follow/FollowPlayer.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void PagePlaying::Update() {
  if (maxDistance <= 0.0f || !player || !endLine) {
    // Not given a distance to measure: the bar follows the ball along the track.
    if (const FollowPlayer* p = FollowPlayer::instance.Get()) setProgress(p->TrackProgress());
    return;
  }
  const glm::vec3 p = player->transform()->Position();
  const glm::vec3 e = endLine->transform()->Position();
  if (p.z > e.z) return;
  setProgress(1.0f - glm::distance(p, e) / maxDistance);
}

// The label numbers are shown just as passed; nothing checks that nextLevel follows currentLevel,
// and an unset label is skipped.
void PagePlaying::ResetProgress(sph::GameObject* p, sph::GameObject* endline, int currentLevel, int nextLevel) {
  player = p;
  endLine = endline;
  if (currentLevelTxt) currentLevelTxt->text = std::to_string(currentLevel);
  if (nextLevelTxt) nextLevelTxt->text = std::to_string(nextLevel);
}

void PagePlaying::setProgress(float p) {
  if (slider) slider->SetValue(p);
}
