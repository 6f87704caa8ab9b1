#pragma once
// A roadside number ball of the second scene: the follow scene's roadside
// ball (two free balls of one value that meet become one ball of the next
// value, popped out of the pool; a ball in water sinks and vanishes), except
// that the popped-up ball is not shaken and a ball shown again keeps its motion.
#include "follow/FollowEnemy.h"

class SecondEnemy : public FollowEnemy {
 protected:
  bool ShakesPopUp() const override { return false; }
  bool RestsWhenShown() const override { return false; }
  void AddSelfTo(sph::GameObject& up) const override;
};
