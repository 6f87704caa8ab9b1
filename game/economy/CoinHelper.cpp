/*
 * Sends coin images from a point to a target and reuses them. Awake fills coinsQueue, AddCoins
 * takes coins from its front, and CoinAnimationEnd puts each back when its flight ends. Without a
 * template the queue is left empty and launches do nothing.
 */
#include "economy/CoinHelper.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"

void CoinHelper::Awake() {
  instance = this;
  if (!animatedCoinTemplate) return;
  sph::GameObject* canvas = sph::GameObject::Find("/Canvas");
  if (!canvas) {
    sph::Log::Warning("CoinHelper: no /Canvas in the scene; the coins are kept under " + gameObject()->name());
    canvas = gameObject();
  }
  for (int i = 0; i < maxCoins; ++i) {
    sph::GameObject* coin = sph::Instantiate(animatedCoinTemplate, canvas->transform());
    coin->SetActive(false);
    coinsQueue.emplace_back(coin);
  }
}

void CoinHelper::AddCoins(glm::vec3 collectedCoinPosition, int amount) {
  // A flight can outlast this component, so the completion callback holds checked references
  // instead of raw pointers.
  sph::Ref<CoinHelper> self(this);
  for (int i = 0; i < amount; ++i) {
    sph::GameObject* coin = nullptr;
    while (!coin && !coinsQueue.empty()) {
      coin = coinsQueue.front().Get();
      coinsQueue.pop_front();
    }
    if (!coin) continue;
    coin->SetActive(true);
    const float dx = sph::Random::Range(-spread, spread);
    const float dy = sph::Random::Range(-spread, spread);
    coin->transform()->SetPosition(collectedCoinPosition + glm::vec3(dx, dy, 0.0f));
    const float duration = sph::Random::Range(minAnimDuration, maxAnimDuration);
    // With no target the coin moves from its scattered start back to the given point.
    const glm::vec3 goal = target ? target->transform()->Position() : collectedCoinPosition;
    sph::Ref<sph::GameObject> flying(coin);
    sph::Tweens::DOMove(coin->transform(), goal, duration)->SetEase(sph::Ease::InOutExpo)->OnComplete([self, flying] {
      if (self && flying) self->CoinAnimationEnd(flying.Get());
    });
  }
}

void CoinHelper::ClickBtn(glm::vec3 startPositionOnScreen) {
  // With 10 idle coins the passes take 1, 2, 3 and 4, which empties the queue at a = 4; later
  // passes find nothing.
  for (int a = 0; a < maxCoins; ++a) AddCoins(startPositionOnScreen, a);
}

void CoinHelper::CoinAnimationEnd(sph::GameObject* coin) {
  if (!coin) return;
  coin->SetActive(false);
  coinsQueue.emplace_back(coin);
  ++Coins;
}
