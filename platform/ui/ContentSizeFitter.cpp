/*
 * Turns a preferred content size into the size delta that yields it under the node's current
 * anchors.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sph {

void ContentSizeFitter::Awake() { EnsureRectTransform(gameObject())->Register(this); }

void ContentSizeFitter::Fit(RectTransform& self, glm::vec2 parentSize) const {
  if (horizontalFit == FitMode::UNCONSTRAINED && verticalFit == FitMode::UNCONSTRAINED) return;
  glm::vec2 preferred;
  // An enabled layout group wins over a label; with the group disabled, the label decides.
  if (const LayoutGroup* g = self.layoutGroup(); g && g->isActiveAndEnabled()) {
    preferred = g->PreferredSize(self);
  } else if (const auto* text = dynamic_cast<const Text*>(self.graphic())) {
    preferred = text->PreferredSize();
  } else {
    return;  // nothing on the node says how big it wants to be
  }
  glm::vec2 sd = self.sizeDelta();
  const glm::vec2 span = self.anchorMax() - self.anchorMin();
  // The anchors already give span times parent size: stretched across a 720 wide parent, a
  // preferred 300 needs a delta of -420.
  if (horizontalFit == FitMode::PREFERRED_SIZE) sd.x = preferred.x - span.x * parentSize.x;
  if (verticalFit == FitMode::PREFERRED_SIZE) sd.y = preferred.y - span.y * parentSize.y;
  self.SetDrivenSize(sd);
}

}  // namespace sph
