#pragma once
// A fading group: its alpha multiplies the drawn alpha of everything below it,
// interactable = false makes every control below it refuse input, and
// blocksRaycasts = false lets the pointer pass through everything below it to
// what lies underneath. Groups nest (alphas multiply, flags combine) unless a
// group ignores its parents.
#include "platform/Component.h"

namespace sph {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0..1; NaN is ignored

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Awake() override;

 private:
  float alpha_ = 1.0f;
};

// What the groups at and above `object` allow.
float GroupAlpha(const GameObject* object);
bool GroupsAllowInteraction(const GameObject* object);
bool GroupsBlockRaycasts(const GameObject* object);

}  // namespace sph
