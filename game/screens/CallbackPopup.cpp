/*
 * Runs a copy of each callback, so a callback may replace or clear its own member while running.
 */
#include "screens/CallbackPopup.h"

#include "screens/UIUtil.h"

void CallbackPopup::CloseBtn() {
  UIUtil::Hide(gameObject());
  if (auto cb = closedCallback) cb();
}

void CallbackPopup::ResumeBtn() {
  if (auto cb = resumeCallback) cb();
}
