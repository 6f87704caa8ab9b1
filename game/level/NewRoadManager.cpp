/*
 * Hides the trigger's mesh at start, then gives the stone a single impulse when the first player
 * ball enters.
 */
#include "level/NewRoadManager.h"

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/MeshRenderer.h"

void NewRoadManager::Start() {
  if (auto* mesh = GetComponent<sph::MeshRenderer>()) mesh->SetEnabled(false);
}

void NewRoadManager::OnTriggerEnter(sph::GameObject& other) {
  if (other.layer() != sph::Layers::PLAYER_BALL || flag) return;
  // Set before the stone is looked up, so a missing stone is warned about once and later balls do
  // nothing.
  flag = true;
  sph::GameObject* stone = roll.Get();
  auto* body = stone ? stone->GetComponent<sph::Rigidbody>() : nullptr;
  if (!body) {
    sph::Log::Warning("NewRoadManager: " + gameObject()->Path() + " has no stone with a rigid body to release");
    return;
  }
  body->AddForce({0.0f, 0.0f, -ROLL_IMPULSE}, sph::ForceMode::IMPULSE);
}
