/*
 * Holds the dot timing and label lookup that loading screens share. It keeps no state: the timer
 * and the count belong to the caller, which passes them by reference.
 */
#include "screens/LoadingDots.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

std::string LoadingDots::counterDot(int n) { return n > 0 ? std::string(static_cast<size_t>(n), '.') : std::string(); }

bool LoadingDots::Advance(float dt, float& step, int& current, int limitMax) {
  step += dt;
  // The limit itself does not count as a step, and the excess is dropped: at 1.3 s the timer
  // restarts from 0, so a long frame still gives a single step.
  if (step <= STEP_SECONDS) return false;
  step = 0.0f;
  current = current + 1 > limitMax ? 0 : current + 1;
  return true;
}

sph::Text* LoadingDots::FindLabel(sph::GameObject* popup) {
  if (!popup) return nullptr;
  sph::Transform* t = popup->transform();
  for (int depth = 0; depth < 3; ++depth) {
    if (t->ChildCount() < 1) return nullptr;
    t = t->GetChild(0);
  }
  if (t->ChildCount() < 3) return nullptr;
  return t->GetChild(2)->gameObject()->GetComponent<sph::Text>();
}
