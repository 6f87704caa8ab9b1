#pragma once
// Gets a test past the runner's start screen the way a player does: waits for
// its Start button (the guide interstitial, or 7 s), taps it, and runs until
// the cover image of the first frames is gone.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiTester.h"

namespace test_support {

inline bool ShownControl(const char* path) {
  sph::GameObject* o = sph::UiTester::FindControl(path);
  return o && o->activeInHierarchy();
}

// False when the button never came within 10 s or the cover stayed 30 s after the tap.
inline bool PassStartScreen(sph::Engine& engine, double frame = 1.0 / 60.0) {
  for (double t = 0; t < 10.0 && !ShownControl("PopupNewLoadingPanel/startBtn"); t += frame) engine.Frame(frame);
  if (!sph::UiTester::Tap("PopupNewLoadingPanel/startBtn", frame)) return false;
  for (double t = 0; t < 30.0 && ShownControl("firstImg"); t += frame) engine.Frame(frame);
  return !ShownControl("firstImg");
}

}  // namespace test_support
