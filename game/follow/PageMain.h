#pragma once
// The follow scene's home page: a tap anywhere on it plays, the store button
// opens the ball store (hidden when the page first shows), and the label
// shows the stored level. Taps go out on the event bus.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageMain : public sph::Component {
 public:
  sph::Ref<sph::Text> levelTxt;
  sph::Ref<sph::GameObject> btnShop;

  void Awake() override;
  void OnEnable() override;
};
