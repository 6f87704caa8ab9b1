/*
 * Passes water hits on to the game controller after filtering them by layer and by Enemy state.
 */
#include "runner/PlaneScript.h"

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "runner/Enemy.h"
#include "runner/GameManager.h"

void PlaneScript::OnTriggerEnter(sph::GameObject& other) {
  if (other.layer() != sph::Layers::PLAYER_BALL && other.layer() != sph::Layers::ENEMY) return;
  const Enemy* enemy = other.GetComponent<Enemy>();
  // An object without an Enemy component skips this check.
  if (enemy && !enemy->isCamInvisible) return;
  if (GameManager::instance) GameManager::instance->BallFallWater();
}
