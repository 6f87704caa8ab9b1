#pragma once
// A gold label that steps from the number it shows to the stored gold in
// `jump` steps of 0.1 s of game time, ending exactly on the stored gold.
// Callers write the new gold first, then call IncrGoldAnimation().
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class Coin : public sph::Component {
 public:
  static constexpr float STEP_SECONDS = 0.1f;

  sph::Ref<sph::GameObject> coin;  // the icon beside the label
  sph::Ref<sph::Text> text;
  static inline sph::Ref<Coin> instance;
  int result = 0;    // the number being shown
  int start = 1;
  int end = 1000;
  int jump = 20;     // steps

  void Awake() override;
  void IncrGoldAnimation();

 private:
  sph::Routine Count(int from, int delta, int steps, int last);
  void Show(int value);
};
