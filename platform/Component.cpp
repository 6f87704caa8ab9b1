/*
 * Gives a component its view of the owning object and passes its routines and timers on to the
 * engine. The owner is set from outside the class, so the forwarding calls need a component that
 * is already attached. Named methods sit in a small list searched in order; the engine's timers
 * store the name and come back through CallMethod when due. SetEnabled shares the enableDelivered_
 * flag with the engine, so that OnEnable and OnDisable alternate whichever side delivers them.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sph {

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->dead_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The wish is already recorded above. While the object is inactive, in a build or not yet awake,
  // no hook runs here; Engine::Activate reads enabled_ later and delivers OnEnable then.
  if (!owner_ || !owner_->activeInHierarchy() || owner_->inBuild_ || owner_->dead_ || !awoken_) return;
  if (on && !enableDelivered_) {
    // Set before the hook, so a SetEnabled call from inside OnEnable sees the true state.
    enableDelivered_ = true;
    OnEnable();
    owner_->engine()->QueueStart(this);
  } else if (!on && enableDelivered_) {
    enableDelivered_ = false;
    OnDisable();
  }
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string n = status == 0 && demangled ? demangled.get() : mangled;
  // Cuts the namespaces: "a::b::Name" gives "Name".
  if (auto pos = n.rfind("::"); pos != std::string::npos) n = n.substr(pos + 2);
  return n;
}

RoutineId Component::StartCoroutine(Routine routine) {
  return owner_->engine()->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { owner_->engine()->StopRoutine(id); }
void Component::StopAllCoroutines() { owner_->engine()->StopRoutinesOf(this); }

void Component::RegisterMethod(std::string name, std::function<void()> method) {
  // A known name is replaced in place, which keeps one entry per name.
  for (auto& [n, m] : methods_) {
    if (n == name) {
      m = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

bool Component::HasMethod(std::string_view name) const {
  for (const auto& [n, m] : methods_)
    if (n == name) return true;
  return false;
}

bool Component::CallMethod(std::string_view name) {
  for (auto& [n, m] : methods_) {
    if (n == name) {
      auto copy = m;  // the method may re-register itself
      copy();
      return true;
    }
  }
  Log::Error("Trying to Invoke method: " + TypeName() + "." + std::string(name) + " couldn't be called.");
  return false;
}

void Component::Invoke(std::string_view method, float delay) {
  owner_->engine()->AddInvoke(this, std::string(method), delay, 0.0f, false);
}
void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
  owner_->engine()->AddInvoke(this, std::string(method), firstDelay, period, true);
}
void Component::CancelInvoke() { owner_->engine()->CancelInvokes(this, {}); }
void Component::CancelInvoke(std::string_view method) {
  // An empty name means every timer to the engine, so it is stopped here rather than cancelling
  // them all.
  if (!method.empty()) owner_->engine()->CancelInvokes(this, method);
}
bool Component::IsInvoking(std::string_view method) const { return owner_->engine()->IsInvoking(this, method); }
bool Component::IsInvoking() const { return owner_->engine()->IsInvoking(this, {}); }

}  // namespace sph
