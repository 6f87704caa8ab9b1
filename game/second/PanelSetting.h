#pragma once
// The second scene's settings panel: its close button toggles the panel off
// (bound the first time it becomes active).
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PanelSetting : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btnClose;

  void OnEnable() override;

 private:
  bool bound_ = false;
};
