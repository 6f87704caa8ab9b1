/*
 * Runs the base refresh, then binds both buttons through a Ref that is tested at each click, so a
 * destroyed dialog is not called.
 */
#include "screens/PanelDialog.h"

#include "platform/ui/Text.h"
#include "screens/UIUtil.h"

void PanelDialog::refreshAction() {
  YesNoDialog::refreshAction();
  sph::Ref<PanelDialog> self(this);
  UIUtil::AttachListener(yesBtn.Get(), [self] {
    if (self) self->YesBtn();
  });
  UIUtil::AttachListener(noBtn.Get(), [self] {
    if (self) self->NoBtn();
  });
}

void PanelDialog::OnEnable() {
  if (content) content->resizeTextMaxSize = CONTENT_MAX_FONT_SIZE;
}
