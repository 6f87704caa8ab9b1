#pragma once
// The runner's general yes/no dialog with an optional close button. Its yes
// and no buttons are bound by the scene to YesBtn() and NoBtn().
#include "platform/Object.h"
#include "screens/YesNoDialog.h"

namespace sph {
class Image;
}

class PageDialogOld : public ClosableDialog {
 public:
  sph::Ref<sph::Image> flashImg;  // kept by the layout; no behaviour
};
