/*
 * Shares one instance of each world effect, moved to the event and played there, while upgrade
 * flashes live under their balls and travel with them. An effect that is not set is skipped.
 */
#include "runner/ParticleManager.h"

#include "platform/Engine.h"
#include "platform/media/ParticleSystem.h"

void ParticleManager::Awake() { Instance = this; }

void ParticleManager::PlayAt(const sph::Ref<sph::ParticleSystem>& effect, float x, float y, float z) {
  auto* ps = effect.Get();
  if (!ps) return;
  ps->transform()->SetPosition({x, y, z});
  ps->Play(true);
}

void ParticleManager::PlayGameEnd(float x, float y, float z) { PlayAt(gameEnd, x, y, z); }
void ParticleManager::PlayGameWater(float x, float y, float z) { PlayAt(gameWater, x, y, z); }
void ParticleManager::PlayGoldStar(float x, float y, float z) { PlayAt(goldStar, x, y, z); }

void ParticleManager::PlayBallUpgrade(sph::GameObject* go) {
  if (!go) return;
  sph::Transform* t = go->transform();
  // On a childless ball the copy made below becomes child 0, so later upgrades come through here.
  // A first child without a particle system plays nothing.
  if (t->ChildCount() > 0) {
    if (auto* ps = t->GetChild(0)->gameObject()->GetComponent<sph::ParticleSystem>()) ps->Play(true);
    return;
  }
  if (!ballUpgrade) return;
  sph::GameObject* copy = sph::Instantiate(ballUpgrade, t);
  copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* ps = copy->GetComponent<sph::ParticleSystem>()) ps->Play(true);
}
