#pragma once
// The no-connection notice: once a second it asks whether the device reports
// any network reachability (UIUtil::IsNetworkReachable) and hides itself as
// soon as it does.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PageDialogOldWifi : public sph::Component {
 public:
  static constexpr float CHECK_PERIOD = 1.0f;  // seconds of game time

  std::function<void()> YesAction;
  std::function<void()> NoAction;
  sph::Ref<sph::GameObject> yesBtn;
  sph::Ref<sph::GameObject> noBtn;
  sph::Ref<sph::GameObject> canCloseBtn;
  sph::Ref<sph::Text> title;
  sph::Ref<sph::Text> content;
  float step = 0.0f;  // seconds since the last check

  void Update() override;
};
