#pragma once
// A screen that can sit on the UICore stack. The stack pauses the screen
// below a new one, starts the new one, closes the top one (which destroys its
// object) and resumes the one below.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class BaseUI : public sph::Component {
 public:
  sph::Ref<sph::GameObject> UIObj;  // its own object, taken when created

  void Awake() override;

  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual void OnStart() {}
  // Destroys UIObj.
  virtual void OnClose();
};
