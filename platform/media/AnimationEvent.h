#pragma once
// A call an animation makes at a given time into the components of the
// object it animates, by method name. A component answers it either as a
// named method (Component::RegisterMethod, for calls without a parameter) or
// through AnimationEventReceiver when it wants the event's parameters (a
// text such as "rate_5_2", a number).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sph {

class GameObject;

struct AnimationEvent {
  float time = 0.0f;         // seconds into the clip
  std::string functionName;  // the method called
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

// Mix into a Component to receive events with their parameters:
//   class Wheel : public sph::Component, public sph::AnimationEventReceiver {
//     Wheel() { RegisterAnimationEvent("OnRate", [this](const auto& e) { … e.stringParameter … }); }
//   };
class AnimationEventReceiver {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;
  virtual ~AnimationEventReceiver() = default;

  void RegisterAnimationEvent(std::string functionName, Handler handler);
  bool HasAnimationEvent(std::string_view functionName) const;
  // Calls the handler; false when there is none under that name.
  bool ReceiveAnimationEvent(const AnimationEvent& event);

 private:
  std::vector<std::pair<std::string, Handler>> handlers_;
};

// Delivers `event` to every component of `target` that answers its name
// (receiver handlers first, then named methods). Returns how many did; with
// none, writes an error line naming the method and the object.
int DispatchAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace sph
