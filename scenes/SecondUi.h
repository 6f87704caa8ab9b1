#pragma once
// The second scene's interface: the main panel (gold, level, settings button
// and the start panel), the home page, the settings panel, the level-up
// pages, the shop page, the dialog and the loading panel. Page objects are
// named after their component ("PageHome", "PanelStart", "PageLevelUp" …)
// and their controls after the page's fields ("PageHome/btnStart"), so
// scripts and tests reach them by those names. The home page is shown at
// load; the controller shows the main panel at start.
class SecondUIManager;

class SecondUi {
 public:
  // Builds the tree under a new scene root "Canvas" (published as
  // SecondUIManager::Instance once the canvas is active).
  static SecondUIManager* Build();
};
