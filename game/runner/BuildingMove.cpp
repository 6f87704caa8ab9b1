/*
 * Scrolls the buildings while the game manager reports a run; the speed is sampled from the player
 * once, so later changes of the ball's speed do not reach it.
 */
#include "runner/BuildingMove.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "runner/GameManager.h"
#include "runner/Player.h"

void BuildingMove::Start() {
  originPos = transform()->LocalPosition();
  RegisterMethod("TakePlayerSpeed", [this] {
    if (Player::instance) _speed = SPEED_FACTOR * Player::instance->_speed;
  });
  Invoke("TakePlayerSpeed", SPEED_DELAY);
}

void BuildingMove::Update() {
  const GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->_isStopped) return;
  // Until the delayed sample is taken _speed is 0 and nothing moves.
  transform()->Translate(glm::vec3(0.0f, 0.0f, -1.0f) * _speed * sph::Time::deltaTime(), sph::Space::World);
}

void BuildingMove::ResetPosition() {
  sph::Log::Info("building:-reset");
  // The stored local coordinates, applied as a scene position.
  transform()->SetPosition(originPos);
}
