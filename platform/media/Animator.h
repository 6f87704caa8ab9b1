#pragma once
// Runs an AnimatorController on an object: holds its parameters, plays the
// current state's clip on the object's transform, fires the clip's events
// into the object's components (once per pass over each event's time), and
// switches states when a transition's conditions hold — at once, no blending,
// at most one switch per frame.
//
// Timing: game time by default, real time with unscaledTime; `speed` and the
// state's speed multiply it. A state entered during a frame starts counting
// from the next frame. Switching the component off (SetEnabled(false)) or
// the object inactive holds everything; when it comes back the Animator
// starts over in the default state with default parameters, unless
// keepAnimatorStateOnDisable is set.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/media/AnimatorController.h"

namespace sph {

class Animator : public Component {
 public:
  float speed = 1.0f;  // negative counts as 0
  bool unscaledTime = false;
  bool keepAnimatorStateOnDisable = false;

  // Resets the parameters to their defaults and enters the default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Unknown names, or a parameter of another type, write a warning and change nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Stays set until a transition that tests it is taken.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Enters the state at `normalizedTime` of its length (0..1). An unknown
  // state, no controller or an inactive Animator write a warning; false.
  bool Play(std::string_view stateName, float normalizedTime = 0.0f);

  // The state playing, or empty without a controller.
  std::string CurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return !stateName.empty() && CurrentStateName() == stateName; }
  // Passes through the current state so far (1 = once through its length).
  float NormalizedTime() const;
  float StateTime() const { return head_.time(); }  // seconds into the current pass

  // Float curves of the state's clip, as with Animation::BindFloat.
  void BindFloat(std::string key, std::function<void(float)> setter);
  float FloatValue(std::string_view key) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::BOOL;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  Value* Find(std::string_view name, AnimatorParameterType type);
  const Value* Find(std::string_view name, AnimatorParameterType type) const;
  void ResetParameters();
  void EnterState(int index, float normalizedTime);
  const AnimationClip& Motion() const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  bool TryTransitions();
  void ApplyFloat(const FloatCurve& curve, float value);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;  // parallel to the controller's parameters
  int state_ = -1;
  ClipPlayhead head_;
  uint64_t enterFrame_ = 0;
  uint64_t epoch_ = 0;  // bumped on every state entry and disable
  bool needsReset_ = false;
  std::map<std::string, std::function<void(float)>, std::less<>> floatSetters_;
  std::map<std::string, float, std::less<>> floatValues_;
};

}  // namespace sph
