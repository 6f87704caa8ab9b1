#pragma once
// Looks over everything the interface shows now, as a tester would on a
// phone: a label's text wider than its box (or, over several lines, taller),
// a control a finger can reach that reaches off the screen or lies under a
// covered strip (a banner), and two reachable controls that overlap while
// neither is inside the other (a child, or a rectangle wholly within the
// other's, is on purpose), or a label's lines running over a reachable
// control it is not part of (lines a page on top hides are not looked at).
// Reads the estimate sizes of the headless build,
// so it runs without a window. Each problem names the page it is on (the
// top-level panel of its canvas) and the items by path.
#include <string>
#include <vector>

namespace sph {

class Engine;

struct LayoutProblem {
  std::string page;  // the path of the shown panel the items belong to
  std::string what;  // e.g. "Canvas/Page/title: text 410 wide in a box 300 wide"

  std::string ToString() const { return page + ": " + what; }
};

class LayoutCheck {
 public:
  static constexpr float SLACK = 1.0f;          // canvas units (text) or pixels (placement) forgiven
  static constexpr float MIN_OVERLAP = 4.0f;    // square pixels of two controls' common area that count

  // Lays the interface out and checks every shown node of every root canvas.
  static std::vector<LayoutProblem> Run(Engine& engine);
};

}  // namespace sph
