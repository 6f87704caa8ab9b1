#pragma once
// The runner scene's whole interface: the canvas with the head bar, the home
// screen (play area, level row, shop and settings buttons), the progress bar,
// the result, fail and completed pages, the rate-us and settings panels, the
// shop and its popups, the guide, start-loading and quit popups, the yes/no
// dialogs, the loading page, the full-screen blocker, the cover image and the
// toast anchor. Objects are named after the UIManager fields that hold them
// (and the controls inside them after the fields of their page), so scripts
// and tests address every control by the game's own names.
//
// Buttons that call the runner controller look it up when clicked
// (GameManager::instance), so the interface may be built before or after the
// controller; a click with no controller does nothing.
class UIManager;

class RunnerUi {
 public:
  // Builds the tree under a new scene root "Canvas" and returns its screen
  // manager (already published as UIManager::Instance once the canvas is
  // active). Call it inside a scene build or between frames.
  static UIManager* Build();
};
