#pragma once
// The second scene's start panel: start begins a run, the store button
// toggles the shop panel. Its listeners are added once, at its first
// activation, next to any the scene gave the buttons.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PanelStart : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btnStart;
  sph::Ref<sph::GameObject> btnShop;

  void OnEnable() override;

 private:
  bool bound_ = false;
};
