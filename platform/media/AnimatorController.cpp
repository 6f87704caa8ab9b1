/*
 * Builds a state machine description through chained calls: a refused call logs an error, changes
 * nothing and still returns the controller. Parameters and states must be added before the
 * transitions that name them, because AddTransition checks names against what is stored at that
 * moment. The add methods keep names non-empty and unique, so the linear searches can stop at the
 * first match.
 */
#include "platform/media/AnimatorController.h"

#include "platform/Log.h"

namespace sph {

// The typed helpers below all end here, so this one check covers them too; on a duplicate the
// earlier parameter stays.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
  if (parameter.name.empty() || FindParameter(parameter.name)) {
    Log::Error("AnimatorController '" + name_ + "': parameter '" + parameter.name + "' is empty or already there");
    return *this;
  }
  parameters_.push_back(std::move(parameter));
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::BOOL;
  p.defaultBool = defaultValue;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::TRIGGER;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInteger(std::string name, int defaultValue) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::INT;
  p.defaultInt = defaultValue;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::FLOAT;
  p.defaultFloat = defaultValue;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> motion,
                                                 float speed) {
  if (name.empty() || FindState(name)) {
    Log::Error("AnimatorController '" + name_ + "': state '" + name + "' is empty or already there");
    return *this;
  }
  states_.push_back({std::move(name), std::move(motion), speed});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  // An empty `from` skips the lookup, but an empty `to` is always refused, since AddState never
  // stores an empty name.
  if ((!transition.from.empty() && !FindState(transition.from)) || !FindState(transition.to)) {
    Log::Error("AnimatorController '" + name_ + "': transition '" + transition.from + "' -> '" + transition.to +
               "' names an unknown state");
    return *this;
  }
  // One unknown parameter refuses the whole transition; nothing has been stored yet, so no partial
  // entry remains.
  for (const auto& c : transition.conditions) {
    if (!FindParameter(c.parameter)) {
      Log::Error("AnimatorController '" + name_ + "': transition condition on unknown parameter '" + c.parameter +
                 "'");
      return *this;
    }
  }
  transitions_.push_back(std::move(transition));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
  // Stores an index, not a pointer, because states_ may reallocate as it grows. With idle, run and
  // jump added in that order, "run" stores 1; an unknown name keeps the previous default.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) {
      defaultState_ = i;
      return *this;
    }
  }
  Log::Error("AnimatorController '" + name_ + "': no state '" + std::string(name) + "' to make the default");
  return *this;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// The result points into states_, so a later AddState may invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// With no states the test is 0 < 0, which fails and gives nullptr.
const AnimatorState* AnimatorController::DefaultState() const {
  return defaultState_ < states_.size() ? &states_[defaultState_] : nullptr;
}

}  // namespace sph
