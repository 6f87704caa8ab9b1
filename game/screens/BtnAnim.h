#pragma once
// Marks an animated button in the layout; it has no behaviour of its own.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class BtnAnim : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btn;
};
