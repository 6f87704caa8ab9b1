#pragma once
// The second family's fail page: retry and skip, published on the event bus.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PageFail : public sph::Component {
 public:
  sph::Ref<sph::GameObject> btnRetry;
  sph::Ref<sph::GameObject> btnSkip;

  void OnEnable() override;
};
