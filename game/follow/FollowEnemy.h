#pragma once
// A roadside number ball of the follow scene (layer "Enemy", its value as its
// tag, a rigid body). Two free balls of one value that bump into each other
// merge: both vanish and one ball of the next value pops out of the pool at
// the merge point, pushed away from the world origin. A ball that rolls into
// water sinks: it leaves the "Enemy" layer (nothing merges with it any more),
// bobs ten half-cycles of a second and is hidden.
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace sph {
class GameObject;
}

class FollowEnemy : public sph::Component {
 public:
  static constexpr std::string_view WATER_TAG = "Water2";
  static constexpr std::string_view LAST_VALUE = "2048";
  static constexpr float SINK_DEPTH = 1.0f;     // scene units the sinking ball bobs down
  static constexpr float SINK_SECONDS = 1.0f;   // per half-cycle
  static constexpr int SINK_HALF_CYCLES = 10;
  static constexpr float POP_SHAKE_SECONDS = 1.0f;

  std::string initTag;     // the tag when the component was made
  int nextTag = 0;         // the next value, twice this ball's (set at start)
  bool hasCollided = false;  // took part in a merge; never merges again

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnCollisionEnter(const sph::Collision& collision) override;
  void OnTriggerEnter(sph::GameObject& other) override;

  // The ball of the next value, shown at this ball's pose and pushed away
  // from the origin; null when the pool has none to give.
  sph::GameObject* GetEnemyBallUp();

 protected:
  // What the second scene's roadside balls (SecondEnemy) do otherwise: the
  // ball popped out of a merge is shaken, a ball shown again starts at rest,
  // and a popped-up ball gets this kind's component.
  virtual bool ShakesPopUp() const { return true; }
  virtual bool RestsWhenShown() const { return true; }
  virtual void AddSelfTo(sph::GameObject& up) const;

 private:
  void Contact(sph::GameObject& other);
  void Sink();
};
