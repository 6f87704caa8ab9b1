/*
 * Runs a state machine whose states each play a clip on the object's transform. A controller must
 * be set first; its default state is then entered, and later switches by Play, by a transition or
 * on enabling go through the same EnterState. Each Update advances the play head, writes the pose,
 * fires the events passed and only then tests transitions. The epoch counter changes on every
 * state entry and disable, which is how Update notices that an event handler has changed the state
 * beneath it.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/media/Animation.h"
#include "platform/media/AnimationRecord.h"

namespace sph {
namespace {

// Stands in for a state without a motion, and is static so that Motion can return a reference to
// it. Its length is 0, so such a state's normalized time goes from 0 to 1 at its first advance,
// which satisfies an exit time of 1.
const AnimationClip& EmptyClip() {
  static const AnimationClip empty("", 0.0f, false);
  return empty;
}

const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::FLOAT: return "float";
    case AnimatorParameterType::INT: return "int";
    case AnimatorParameterType::BOOL: return "bool";
    case AnimatorParameterType::TRIGGER: return "trigger";
  }
  return "?";
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = -1;
  // Bumped even if the new controller is null or has no default state, so an Update now firing
  // events stops instead of going on with the old state.
  ++epoch_;
  ResetParameters();
  needsReset_ = false;
  if (controller_ && controller_->DefaultState()) {
    const auto& states = controller_->States();
    const auto* def = controller_->DefaultState();
    // The default state is a pointer into the States() vector, so subtracting the start of the
    // vector gives its index. Unlike Play, this does not ask whether the component is active.
    EnterState(static_cast<int>(def - states.data()), 0.0f);
  }
}

void Animator::ResetParameters() {
  values_.clear();
  if (!controller_) return;
  // Builds one value per parameter in the controller's order, since lookups match the two lists by
  // index. Triggers start unset whatever their default says.
  for (const AnimatorParameter& p : controller_->Parameters()) {
    Value v;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == AnimatorParameterType::BOOL && p.defaultBool;
    values_.push_back(v);
  }
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  return const_cast<Animator*>(this)->Find(name, type);
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
  if (!controller_) {
    Log::Warning("Animator on '" + this->name() + "' has no controller");
    return nullptr;
  }
  const auto& params = controller_->Parameters();
  for (size_t i = 0; i < params.size() && i < values_.size(); ++i) {
    if (params[i].name != name) continue;
    // The name decides the match and the type is checked after it, so asking for an int under a
    // float's name warns and returns null. Setters then do nothing and getters give false or 0.
    if (params[i].type != type) {
      Log::Warning("Animator on '" + this->name() + "': parameter '" + std::string(name) + "' is a " +
                   ParameterTypeName(params[i].type) + ", not a " + ParameterTypeName(type));
      return nullptr;
    }
    return &values_[i];
  }
  Log::Warning("Animator on '" + this->name() + "': parameter '" + std::string(name) + "' does not exist");
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::BOOL)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::BOOL);
  return v && v->b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::INT)) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::INT);
  return v ? v->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::FLOAT)) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::FLOAT);
  return v ? v->f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::TRIGGER)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::TRIGGER)) v->b = false;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!controller_) {
    Log::Warning("Animator on '" + name() + "' has no controller to play '" + std::string(stateName) + "'");
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Animator on '" + name() + "': cannot play while inactive or disabled");
    return false;
  }
  const auto& states = controller_->States();
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) {
      // Entering the state that is already playing restarts it.
      EnterState(static_cast<int>(i), normalizedTime);
      return true;
    }
  }
  Log::Warning("Animator on '" + name() + "': state '" + std::string(stateName) + "' could not be found");
  return false;
}

const AnimationClip& Animator::Motion() const {
  const auto& m = controller_->States()[state_].motion;
  return m ? *m : EmptyClip();
}

// Needs a controller and a valid index, as Motion uses both unchecked. The pose is written at
// once, so the new state shows in the frame it is entered, before Update has advanced it.
void Animator::EnterState(int index, float normalizedTime) {
  state_ = index;
  ++epoch_;
  const AnimationClip& clip = Motion();
  // clamp would let NaN through, so non-finite input becomes 0 first. A normalized time of 0.5 in
  // a 2 s clip starts the head at 1 s.
  if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
  head_.Start(std::clamp(normalizedTime, 0.0f, 1.0f) * clip.Length());
  enterFrame_ = Time::frameCount();
  clip.Sample(*transform(), head_.time(), [this](const FloatCurve& fc, float v) { ApplyFloat(fc, v); });
  if (Engine* e = gameObject()->engine())
    AnimationRecord::Note(*e, name(), AnimationEventKind::STATE, controller_->States()[index].name);
}

std::string Animator::CurrentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->States()[state_].name;
}

float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  return head_.NormalizedTime(Motion());
}

void Animator::BindFloat(std::string key, std::function<void(float)> setter) {
  floatSetters_[std::move(key)] = std::move(setter);
}

float Animator::FloatValue(std::string_view key) const {
  auto it = floatValues_.find(key);
  return it == floatValues_.end() ? 0.0f : it->second;
}

void Animator::ApplyFloat(const FloatCurve& curve, float value) {
  std::string key = FloatCurveKey(curve);
  // Stored before the setter runs, so a setter that reads FloatValue sees the new number.
  floatValues_[key] = value;
  if (auto it = floatSetters_.find(key); it != floatSetters_.end() && it->second) it->second(value);
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const auto& params = controller_->Parameters();
  for (size_t i = 0; i < params.size() && i < values_.size(); ++i) {
    if (params[i].name != c.parameter) continue;
    const Value& v = values_[i];
    // Ints are compared as floats, against the same float threshold. A condition naming an unknown
    // parameter fails without the warning Find would write.
    const float n = v.type == AnimatorParameterType::FLOAT ? v.f : static_cast<float>(v.i);
    switch (c.mode) {
      case AnimatorConditionMode::IF: return v.b;
      case AnimatorConditionMode::IF_NOT: return !v.b;
      case AnimatorConditionMode::GREATER: return n > c.threshold;
      case AnimatorConditionMode::LESS: return n < c.threshold;
      case AnimatorConditionMode::EQUALS: return n == c.threshold;
      case AnimatorConditionMode::NOT_EQUAL: return n != c.threshold;
    }
  }
  return false;
}

// Takes the first transition that passes every test, so the controller's order sets the priority
// within each pass.
bool Animator::TryTransitions() {
  const std::string& current = controller_->States()[state_].name;
  // Transitions from any state are looked at first, then the current state's, in order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_->Transitions()) {
      const bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != current)) continue;
      if (any && t.to == current && !t.canTransitionToSelf) continue;
      // The small margin keeps rounding from delaying an exit by a frame. Completed loops count,
      // so an exit time of 1 on a looping clip is met from the end of the first pass onward, and
      // 0.9 on a 2 s clip is met at 1.8 s.
      if (t.hasExitTime && NormalizedTime() + 1e-6f < t.exitTime) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
      // Starts true, so a transition with an exit time and no conditions goes on time alone.
      bool ok = true;
      for (const auto& c : t.conditions) ok = ok && ConditionHolds(c);
      if (!ok) continue;
      // Triggers are spent by the transition that tested them.
      const auto& params = controller_->Parameters();
      for (const auto& c : t.conditions)
        for (size_t i = 0; i < params.size() && i < values_.size(); ++i)
          if (params[i].name == c.parameter && params[i].type == AnimatorParameterType::TRIGGER) values_[i].b = false;
      const auto* to = controller_->FindState(t.to);
      if (!to) return false;
      EnterState(static_cast<int>(to - controller_->States().data()), 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::OnEnable() {
  if (!controller_) return;
  // A negative state means none was entered yet. If one was entered and no reset is pending,
  // playback resumes where it was held.
  if (needsReset_ || state_ < 0) {
    needsReset_ = false;
    ResetParameters();
    if (const auto* def = controller_->DefaultState())
      EnterState(static_cast<int>(def - controller_->States().data()), 0.0f);
  }
}

void Animator::OnDisable() {
  // Makes an Update that is firing events stop, even if the handler switches the component off and
  // on again before returning.
  ++epoch_;
  if (!keepAnimatorStateOnDisable) needsReset_ = true;
}

void Animator::Update() {
  // Skips the frame of entry, so the new state does not also consume the time step of the frame it
  // began in.
  if (!controller_ || state_ < 0 || enterFrame_ == Time::frameCount()) return;
  const AnimatorState& st = controller_->States()[state_];
  std::shared_ptr<const AnimationClip> hold = st.motion;  // the controller may be swapped by a handler
  const AnimationClip& clip = hold ? *hold : EmptyClip();
  const std::string stateName = st.name;
  // Each factor is floored at 0 separately, so two negative speeds cannot multiply into a positive
  // rate. Speeds 1.5 and 2 turn a 0.02 s frame into 0.06 s.
  const float rate = std::max(speed, 0.0f) * std::max(st.speed, 0.0f);
  const float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * rate;

  // Events are copied out while the head moves and fired once the pose is written, so handlers run
  // when the head is no longer in use. An event that a long step passes three times appears three
  // times.
  std::vector<AnimationEvent> passed;
  head_.Advance(clip, dt, [&](const AnimationEvent& e) {
    passed.push_back(e);
    return true;
  });
  clip.Sample(*transform(), head_.finished() ? clip.Length() : head_.time(),
              [this](const FloatCurve& fc, float v) { ApplyFloat(fc, v); });

  Engine* engine = gameObject()->engine();
  Ref<Animator> self(this);
  const uint64_t epoch = epoch_;
  for (const AnimationEvent& e : passed) {
    if (engine)
      AnimationRecord::Note(*engine, name(), AnimationEventKind::EVENT, stateName, e.functionName, e.stringParameter);
    DispatchAnimationEvent(*gameObject(), e);
    // Destroyed, switched off, or sent to another state by the handler.
    if (!self || epoch_ != epoch || !isActiveAndEnabled()) return;
  }
  // Comes after the events, so a trigger set by a handler can switch the state in the same frame.
  // It is not reached if a handler already changed the state.
  TryTransitions();
}

}  // namespace sph
