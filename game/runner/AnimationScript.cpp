/*
 * On a player's touch, shifts the object down by SINK, spawns a timed sparkle there if one is set,
 * and destroys the object.
 */
#include "runner/AnimationScript.h"

#include "platform/Engine.h"

void AnimationScript::OnTriggerEnter(sph::GameObject& other) {
  if (!other.CompareTag("Player")) return;
  transform()->Translate(glm::vec3(0.0f, -SINK, 0.0f), sph::Space::World);
  if (Gem_particle) {
    sph::GameObject* sparkle = sph::Instantiate(Gem_particle, transform()->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sph::Destroy(sparkle, SPARKLE_SECONDS);
  }
  sph::Destroy(gameObject());
}
