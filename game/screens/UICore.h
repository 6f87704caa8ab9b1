#pragma once
// A stack of screens for the whole run (a plain object, not a component).
// Screens are held by checked handles: one destroyed behind the stack's back
// is skipped when it comes to the top.
#include <cstddef>
#include <vector>

#include "platform/Object.h"

class BaseUI;

class UICore {
 public:
  // The one stack, made (and initialised) on first use.
  static UICore* Instance();

  std::vector<sph::Ref<BaseUI>> UIs;  // bottom first

  // Pushes `baseUI` unless it is on the stack already: pauses the old top,
  // then starts the new one.
  void AddUI(BaseUI* baseUI);
  // Pops the top screen and closes it, then resumes the new top. Nothing on an
  // empty stack.
  void RemoveUI();
  size_t Count() const { return UIs.size(); }

 private:
  UICore() { Init(); }
  void Init();
};
