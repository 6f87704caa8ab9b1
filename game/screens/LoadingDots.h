#pragma once
// The animated dots of every loading label: one, two, three dots, then none,
// one step per second of game time.
#include <string>

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class LoadingDots {
 public:
  static constexpr float STEP_SECONDS = 1.0f;
  static constexpr int LIMIT_MAX = 3;

  // n "." characters (none for n <= 0).
  static std::string counterDot(int n);
  // Adds `dt` to `step`; once it exceeds a second, resets it, moves `current`
  // on (to 0 past `limitMax`) and answers true: the label should show
  // counterDot(current).
  static bool Advance(float dt, float& step, int& current, int limitMax);
  // The label of a loading popup: first child, its first child, its first
  // child, then that object's third child. Null when the chain is shorter.
  static sph::Text* FindLabel(sph::GameObject* popup);
};
