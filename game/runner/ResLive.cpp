/*
 * Hides its renderer at the start and sets flag once an object on the PLAYER_BALL layer enters.
 */
#include "runner/ResLive.h"

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/scene3d/Renderer.h"

void ResLive::Start() {
  if (auto* renderer = GetComponent<sph::Renderer>()) renderer->SetEnabled(false);
}

void ResLive::OnTriggerEnter(sph::GameObject& other) {
  if (other.layer() == sph::Layers::PLAYER_BALL) flag = true;
}
