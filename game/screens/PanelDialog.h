#pragma once
// A yes/no dialog that binds its own buttons when its actions are refreshed,
// and caps its content's font size at 72 each time it is shown (a caller that
// wants another size sets it after the helper returns).
#include "screens/YesNoDialog.h"

class PanelDialog : public ClosableDialog {
 public:
  static constexpr int CONTENT_MAX_FONT_SIZE = 72;

  void refreshAction() override;
  void OnEnable() override;
};
