/*
 * Turns the target ball each frame, by elapsed time while idle and by pointer offset while held.
 */
#include "follow/ShopItem.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void ShopItem::Update() {
  sph::GameObject* ball = targetTransform.Get();
  if (!ball) return;
  sph::Transform* t = ball->transform();
  if (sph::Input::GetMouseButton(0) && !isRotate) {
    isRotate = true;
    startPoint = sph::Input::mousePosition();
    startAngel = t->LocalEulerAngles();
  }
  if (sph::Input::GetMouseButtonUp(0)) {
    isRotate = false;
  } else if (isRotate) {
    glm::vec3 angles = startAngel;
    // Measured from the press, not the last frame, so nothing accumulates: 40 units to the right
    // at scale 1 gives startAngel.y - 40.
    angles.y += (startPoint.x - sph::Input::mousePosition().x) * rotateScale;
    t->SetLocalEulerAngles(angles);
    return;
  }
  t->Rotate(glm::vec3(0.0f, sph::Time::deltaTime() * rotateScale * SPIN_DEGREES_PER_SECOND, 0.0f));
}
