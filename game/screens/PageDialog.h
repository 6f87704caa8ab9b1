#pragma once
// A yes/no page that reports after it has closed: a press marks the choice
// and hides the page; the hide then calls that choice's callback. Hidden any
// other way it calls neither. Only a hide of the page's own object counts:
// destroying the page, or hiding a parent, calls nothing.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PageDialog : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btnYes;
  sph::Ref<sph::GameObject> btnNo;
  bool clickedYes = false;
  bool clickedNo = false;
  std::function<void()> yesCallback;
  std::function<void()> noCallback;

  // Stores the two callbacks; the caller shows the page.
  void ShowDialog(std::function<void()> yes, std::function<void()> no);

  void OnEnable() override;
  void OnDisable() override;
};
