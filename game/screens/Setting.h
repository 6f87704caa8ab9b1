#pragma once
// A stacked screen with a close button that pops the top of the UICore stack.
#include "platform/Object.h"
#include "screens/BaseUI.h"

class Setting : public BaseUI {
 public:
  sph::Ref<sph::GameObject> closeBtn;

  void OnPause() override;
  void OnResume() override;
  // Binds closeBtn to UICore::Instance()->RemoveUI().
  void OnStart() override;
  void OnClose() override;
};
