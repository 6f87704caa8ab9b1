#pragma once
// The second scene's home page: its start button hides the page and
// publishes "OnPlayingEvent"; its shop button toggles the shop page. Bound
// the first time the page becomes active.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PageHome : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btnStart;
  sph::Ref<sph::GameObject> btnShop;

  void OnEnable() override;

 private:
  bool bound_ = false;
};
