#pragma once
// A marker that survives scene changes: the first one created is kept, a
// later one destroys its own object at creation.
#include "platform/Component.h"
#include "platform/Object.h"

class SecondHelper : public sph::Component {
 public:
  static inline sph::Ref<SecondHelper> Instance;
  void Awake() override;
};
