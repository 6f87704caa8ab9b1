/*
 * Routes a clip's event to the components of one object by method name. Receivers look the name up
 * in their own handler list, where registering a name again replaces its handler, and other
 * components are asked for a named method.
 */
#include "platform/media/AnimationEvent.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sph {

void AnimationEventReceiver::RegisterAnimationEvent(std::string functionName, Handler handler) {
  for (auto& [n, h] : handlers_) {
    if (n == functionName) {
      h = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(std::move(functionName), std::move(handler));
}

bool AnimationEventReceiver::HasAnimationEvent(std::string_view functionName) const {
  for (const auto& [n, h] : handlers_)
    if (n == functionName) return true;
  return false;
}

bool AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& event) {
  for (const auto& [n, h] : handlers_) {
    if (n == event.functionName) {
      Handler copy = h;  // the handler may re-register itself
      copy(event);
      return true;
    }
  }
  return false;
}

int DispatchAnimationEvent(GameObject& target, const AnimationEvent& event) {
  // Handlers may add, remove or destroy components: collect handles first.
  std::vector<Ref<Component>> components;
  for (const auto& c : target.Components()) components.emplace_back(c.get());
  // Copied before any handler runs, so the error line below does not need the target afterwards.
  const std::string objectName = target.name();
  int delivered = 0;
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;  // disabled components answer too, as named methods do
    // A component that has both a handler and a named method of this name gets only the handler
    // call, and counts once. The named method is called without the event's parameters.
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c); r && r->HasAnimationEvent(event.functionName)) {
      r->ReceiveAnimationEvent(event);
      ++delivered;
    } else if (c->HasMethod(event.functionName)) {
      c->CallMethod(event.functionName);
      ++delivered;
    }
  }
  if (delivered == 0)
    Log::Error("AnimationEvent '" + event.functionName + "' on '" + objectName + "' has no receiver");
  return delivered;
}

}  // namespace sph
