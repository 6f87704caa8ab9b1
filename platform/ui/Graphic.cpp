/*
 * Ties a drawable to its node's rectangle, registering itself as the one graphic there.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace sph {

void Graphic::Awake() {
  RectTransform* rt = EnsureRectTransform(gameObject());
  // Stored before the duplicate check, so a refused second graphic still knows its rectangle.
  rect_ = rt;
  if (Graphic* other = rt->graphic(); other && other != this) {
    Log::Error("UI: " + gameObject()->Path() + " already has a graphic; the second one is neither hit nor laid out");
    return;
  }
  rt->Register(this);
}

RectTransform* Graphic::rectTransform() const {
  // Covers a call made before Awake ran.
  if (!rect_) rect_ = RectTransformOf(gameObject());
  return rect_.Get();
}

float Graphic::DrawnAlpha() const { return color.a * rendererAlpha * GroupAlpha(gameObject()); }

}  // namespace sph
