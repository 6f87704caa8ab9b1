#pragma once
// Sizes its node to what the node's content asks for: the preferred size of
// its layout group, or of its label. Applied by the canvas layout pass before
// the node's children are arranged.
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace sph {

class RectTransform;

class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { UNCONSTRAINED, PREFERRED_SIZE };

  FitMode horizontalFit = FitMode::UNCONSTRAINED;
  FitMode verticalFit = FitMode::UNCONSTRAINED;

  // Sets the node's size on the fitted axes; `parentSize` is the parent's rectangle size.
  void Fit(RectTransform& self, glm::vec2 parentSize) const;

  void Awake() override;
};

}  // namespace sph
