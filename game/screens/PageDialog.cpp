/*
 * Splits a press into two steps: the button listeners mark the choice and hide the page, then
 * OnDisable runs the matching callback. OnEnable clears both marks, so an earlier answer is not
 * reported again at the next close.
 */
#include "screens/PageDialog.h"

#include <utility>

#include "platform/GameObject.h"
#include "screens/UIUtil.h"

void PageDialog::ShowDialog(std::function<void()> yes, std::function<void()> no) {
  yesCallback = std::move(yes);
  noCallback = std::move(no);
}

void PageDialog::OnEnable() {
  clickedYes = false;
  clickedNo = false;
  sph::Ref<PageDialog> self(this);
  UIUtil::AttachListener(btnYes.Get(), [self] {
    if (!self) return;
    self->clickedYes = true;
    UIUtil::Hide(self->gameObject());
  });
  UIUtil::AttachListener(btnNo.Get(), [self] {
    if (!self) return;
    self->clickedNo = true;
    UIUtil::Hide(self->gameObject());
  });
}

void PageDialog::OnDisable() {
  if (gameObject()->activeSelf()) return;  // torn down or a parent hidden: not a close of the page
  if (clickedYes && yesCallback) {
    // Runs a copy, since the callback may call ShowDialog again and so replace yesCallback while
    // it is still executing.
    auto cb = yesCallback;
    cb();
  }
  if (clickedNo && noCallback) {
    auto cb = noCallback;
    cb();
  }
}
