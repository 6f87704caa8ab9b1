/*
 * Registers the mask with its node's RectTransform, adding one if missing.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace sph {

void RectMask2D::Awake() { EnsureRectTransform(gameObject())->Register(this); }

}  // namespace sph
