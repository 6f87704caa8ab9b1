#pragma once
// Base of everything drawn on a canvas: a colour (RGBA, 0..1; alpha 0 is
// transparent) and whether the pointer can hit it. Only graphics with
// raycastTarget are hit; an interface node without a graphic is never hit
// itself, though its children may be. One graphic per object.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // A drawing multiplier on top of colour, set by controls (a toggle shows
  // its check mark through it) so that the colour a scene chose is kept.
  float rendererAlpha = 1.0f;

  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const;
  // The alpha the front end draws with: colour × renderer alpha × fading groups.
  float DrawnAlpha() const;

  void Awake() override;

 private:
  mutable Ref<RectTransform> rect_;
};

}  // namespace sph
