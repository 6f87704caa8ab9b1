#pragma once
// The follow scene's interface: the home page, the head bar with its
// settings column, the playing panel, the gold display, the ball store, the
// dialog page shared by every yes/no dialog, the finish pages, the two
// loading pages, the full-screen cover, the guide and start-loading pages and
// the fail page. Page objects are named after their component ("PageMain",
// "PageFinishOld", "PageStore" …) and their controls after the page's fields
// ("PageFinishOld/btnNext"), so scripts and tests reach them by those names.
// Every page starts hidden; the controller shows what the start asks for.
class FollowUI;

class FollowUi {
 public:
  // Builds the tree under a new scene root "Canvas" and returns its screens
  // (published as FollowUI::instance once the canvas is active).
  static FollowUI* Build();
};
