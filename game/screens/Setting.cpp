/*
 * Passes the screen's life-cycle calls on to BaseUI and adds the close button's binding in
 * OnStart.
 */
#include "screens/Setting.h"

#include "screens/UICore.h"
#include "screens/UIUtil.h"

void Setting::OnPause() { BaseUI::OnPause(); }

void Setting::OnResume() { BaseUI::OnResume(); }

void Setting::OnStart() {
  BaseUI::OnStart();
  UIUtil::AttachListener(closeBtn.Get(), [] { UICore::Instance()->RemoveUI(); });
}

void Setting::OnClose() { BaseUI::OnClose(); }
