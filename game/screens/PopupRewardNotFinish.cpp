/*
 * Closing runs the caller's callback first, then hands music and level to the GameManager if there
 * is one, and hides the popup last.
 */
#include "screens/PopupRewardNotFinish.h"

#include "runner/GameManager.h"
#include "screens/UIUtil.h"

void PopupRewardNotFinish::Start() {
  notFinishEnum = NOTFINISHENUM::NO;
  waitLoading = 0.0f;
  waitLoadingTimeout = 30.0f;
}

void PopupRewardNotFinish::CloseBtn() {
  if (auto cb = closedCallback) cb();
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->ResetGameMusic();
    gm->FailTab(true);
  }
  UIUtil::Hide(gameObject());
}
