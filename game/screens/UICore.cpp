/*
 * Runs a last-in, first-out stack of screens: the old top is paused before a new one starts, and a
 * popped screen is closed before the one below resumes.
 */
#include "screens/UICore.h"

#include <algorithm>

#include "screens/BaseUI.h"
#include "screens/UIUtil.h"

UICore* UICore::Instance() {
  static UICore core;
  return &core;
}

void UICore::Init() {
  UIs.clear();
  UIUtil::LogInfo("UICore Init");
}

void UICore::AddUI(BaseUI* baseUI) {
  if (!baseUI) return;
  if (std::any_of(UIs.begin(), UIs.end(), [baseUI](const sph::Ref<BaseUI>& r) { return r.Get() == baseUI; })) return;
  if (!UIs.empty())
    if (BaseUI* top = UIs.back().Get()) top->OnPause();
  UIs.emplace_back(baseUI);
  baseUI->OnStart();
}

void UICore::RemoveUI() {
  if (UIs.empty()) return;
  sph::Ref<BaseUI> top = UIs.back();
  // Popped before OnClose() runs, so a close hook that reads the stack no longer finds this
  // screen.
  UIs.pop_back();
  if (top) top->OnClose();
  if (!UIs.empty())
    if (BaseUI* next = UIs.back().Get()) next->OnResume();
}
