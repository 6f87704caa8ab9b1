#pragma once
// A bus listener: a handler bound to the scene object that registered it.
//
// Identity is the pair (owner, key), where the key names the handler (the
// controller's method, "ClickedPlayInMainEvent"). Two listeners with the same
// owner and key are the same listener: registering it twice makes it run
// twice, and UnOn removes one occurrence. A std::function cannot be compared,
// and ids returned by On would have to be stored by callers that, in this
// game, never unregister; (owner, key) gives the "same listener" rule without
// any bookkeeping.
//
// A listener whose owner has been destroyed (its scene was left) is skipped
// when its event is published, so it never reaches into a destroyed scene.
#include <functional>
#include <string>
#include <utility>

#include "core/EventMessage.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class EventListener {
 public:
  using Handler = std::function<void(const EventMessagePtr& message)>;

  EventListener(sph::Component* owner, std::string key, Handler handler)
      : owner_(static_cast<sph::Object*>(owner)), key_(std::move(key)), handler_(std::move(handler)) {}
  EventListener(sph::GameObject* owner, std::string key, Handler handler)
      : owner_(static_cast<sph::Object*>(owner)), key_(std::move(key)), handler_(std::move(handler)) {}
  template <class T>
  EventListener(const sph::Ref<T>& owner, std::string key, Handler handler)
      : EventListener(owner.Get(), std::move(key), std::move(handler)) {}

  const std::string& key() const { return key_; }
  // True while the owner lives (false for a listener made without one).
  bool OwnerAlive() const { return static_cast<bool>(owner_); }
  bool SameAs(const EventListener& other) const { return owner_ == other.owner_ && key_ == other.key_; }

  // Calls the handler unless the owner is gone; true when it was called.
  bool Call(const EventMessagePtr& message) const {
    if (!owner_ || !handler_) return false;
    handler_(message);
    return true;
  }

 private:
  sph::Ref<sph::Object> owner_;
  std::string key_;
  Handler handler_;
};
