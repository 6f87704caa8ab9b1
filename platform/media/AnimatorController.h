#pragma once
// The state machine an Animator runs: named parameters, states (each playing
// a clip — its length, loop flag, curves and events), and transitions that
// switch states at once when their conditions hold. Built by scene code and
// shared by every Animator that uses it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AnimationClip.h"

namespace sph {

enum class AnimatorParameterType { FLOAT, INT, BOOL, TRIGGER };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::BOOL;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  IF,         // bool or trigger set
  IF_NOT,     // bool clear
  GREATER,    // float or int above threshold
  LESS,       // float or int below threshold
  EQUALS,     // int equal to threshold
  NOT_EQUAL,  // int not equal to threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::IF;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> motion;  // may be empty: a state of length 0
  float speed = 1.0f;
};

struct AnimatorTransition {
  std::string from;  // "" = from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Also wait until the state has played `exitTime` of its length (1 = once through).
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // For transitions from any state: may re-enter the state already playing.
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A second parameter or state of the same name, or a transition naming an
  // unknown state, is refused with an error line.
  AnimatorController& AddParameter(AnimatorParameter parameter);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddInteger(std::string name, int defaultValue = 0);
  AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
  // The first state added is the default one unless SetDefaultState says otherwise.
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> motion = nullptr,
                               float speed = 1.0f);
  AnimatorController& AddTransition(AnimatorTransition transition);
  AnimatorController& SetDefaultState(std::string_view name);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  const AnimatorParameter* FindParameter(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* DefaultState() const;

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  size_t defaultState_ = 0;
};

}  // namespace sph
