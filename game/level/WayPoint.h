#pragma once
// The ordered waypoints of a runner course, in travel order. Built-in
// courses carry their list as scene data; the builder fills the list of a
// course made from a map resource.
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class WayPoint : public sph::Component {
 public:
  // Absent until set. At start an absent list becomes the object's children
  // in child order; a list set earlier (even an empty one) stays as it is.
  std::optional<std::vector<sph::Ref<sph::GameObject>>> waypoints;

  void Start() override;

  // Number of entries, 0 while absent.
  int Count() const { return waypoints ? static_cast<int>(waypoints->size()) : 0; }
};
