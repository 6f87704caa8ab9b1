#pragma once
// The second kind of roadside ball (layer "SecondOther"): when two of one
// value meet, a burst plays on one of them and a ball named by `tag` pops out
// of the pool for two seconds. Both stay where they are and never burst again.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}
class ObjectPooler;

class SecondOther : public sph::Component {
 public:
  static constexpr std::string_view BURST_PATH = "Prefabs/Earn_enemy";
  static constexpr float BURST_SCALE = 0.222f;  // of this ball's local scale
  static constexpr std::string_view LAST_VALUE = "2048";

  bool hasCollided = false;
  std::string tag;  // the pop-up ball's tag (scene data)
  sph::Ref<ObjectPooler> OP;

  void OnCollisionEnter(const sph::Collision& collision) override;
};
