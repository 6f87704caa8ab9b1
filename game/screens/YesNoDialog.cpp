/*
 * Keeps a dialog's labels and buttons in step with the texts and actions it was given, and runs
 * the matching action on a press; labels that are not set are skipped.
 */
#include "screens/YesNoDialog.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIUtil.h"

void YesNoDialog::setTitle(std::string_view text) {
  if (title) title->text = std::string(text);
}

void YesNoDialog::setContent(std::string_view text) {
  if (content) content->text = std::string(text);
}

void YesNoDialog::refreshAction() {
  // Both directions are handled because the same dialog object is reused, and a button hidden for
  // one question may be needed for the next.
  if (YesAction) UIUtil::Show(yesBtn.Get()); else UIUtil::Hide(yesBtn.Get());
  if (NoAction) UIUtil::Show(noBtn.Get()); else UIUtil::Hide(noBtn.Get());
}

void YesNoDialog::YesBtn() {
  // A copy: the action may put this dialog up again and replace YesAction.
  if (auto action = YesAction) action();
}

void YesNoDialog::NoBtn() {
  if (auto action = NoAction) action();
}

void ClosableDialog::setCanClose(bool canClose) {
  sph::GameObject* btn = canCloseBtn.Get();
  if (!btn) return;
  if (canClose) {
    UIUtil::Show(btn);
    // The listener may outlive this component, so it holds a checked handle instead of `this`.
    sph::Ref<ClosableDialog> self(this);
    UIUtil::AttachListener(btn, [self] {
      if (self) self->CloseBtn();
    });
  } else {
    UIUtil::Hide(btn);
    if (auto* b = btn->GetComponent<sph::Button>()) b->onClick.RemoveAllListeners();
  }
}

void ClosableDialog::CloseBtn() { UIUtil::Hide(gameObject()); }
