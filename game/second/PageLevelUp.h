#pragma once
// The second scene's level-won pages. Both bind their three buttons the
// first time they become active and shake their head group each time they
// are shown. PageLevelUp's buttons publish "OnClickedX3GoldEvent",
// "OnReplayEvent" and "OnNextLevelEvent"; PanelLevelUp's only write log lines.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PageLevelUp : public sph::Component {
 public:
  static constexpr float SHAKE_SECONDS = 1.0f;

  sph::Ref<sph::GameObject> headGroup;
  sph::Ref<sph::GameObject> btnX3Gold;
  sph::Ref<sph::GameObject> btnReplay;
  sph::Ref<sph::GameObject> btnNextLevel;

  void OnEnable() override;

 protected:
  virtual void Bind();
  static void ShakeHead(sph::GameObject* head);

 private:
  bool bound_ = false;
};

class PanelLevelUp : public PageLevelUp {
 protected:
  void Bind() override;
};
