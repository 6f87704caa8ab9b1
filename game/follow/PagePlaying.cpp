#include "follow/PagePlaying.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void PagePlaying::Update() {
  if (maxDistance <= 0.0f || !player || !endLine) return;
  const glm::vec3 p = player->transform()->Position();
  const glm::vec3 e = endLine->transform()->Position();
  if (p.z > e.z) return;
  setProgress(1.0f - glm::distance(p, e) / maxDistance);
}

void PagePlaying::ResetProgress(sph::GameObject* p, sph::GameObject* endline, int currentLevel, int nextLevel) {
  player = p;
  endLine = endline;
  if (currentLevelTxt) currentLevelTxt->text = std::to_string(currentLevel);
  if (nextLevelTxt) nextLevelTxt->text = std::to_string(nextLevel);
}

void PagePlaying::setProgress(float p) {
  if (slider) slider->SetValue(p);
}
