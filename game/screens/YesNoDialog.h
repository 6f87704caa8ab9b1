#pragma once
// What the yes/no dialogs share: the two actions the dialog helpers set, the
// two buttons and the two labels. A button is shown exactly when its action
// is set, so a dialog with neither shows only its text.
#include <functional>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class YesNoDialog : public sph::Component {
 public:
  std::function<void()> YesAction;
  std::function<void()> NoAction;
  sph::Ref<sph::GameObject> yesBtn;
  sph::Ref<sph::GameObject> noBtn;
  sph::Ref<sph::Text> title;
  sph::Ref<sph::Text> content;

  void setTitle(std::string_view text);
  void setContent(std::string_view text);
  // Shows each button exactly when its action is set.
  virtual void refreshAction();
  // Run the action if it is set; pressing a button without one does nothing.
  void YesBtn();
  void NoBtn();
};

// A yes/no dialog that may also offer a close button.
class ClosableDialog : public YesNoDialog {
 public:
  sph::Ref<sph::GameObject> canCloseBtn;

  // Shows the close button exactly when `canClose`; when shown it is bound to
  // CloseBtn(), when hidden it keeps no listener.
  void setCanClose(bool canClose);
  // Hides the dialog; no action runs.
  void CloseBtn();
};
