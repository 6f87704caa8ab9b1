/*
 * Holds the shown gold number and flies pooled coins towards the counter. AddCoins moves only
 * images, while SetCoins and CoinShow change the number, so a caller wanting both must call both.
 * None of them writes the stored gold.
 */
#include "economy/CoinsManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void CoinsManager::Awake() {
  instance = this;
  // Read once here, so coins keep flying to this point even if the target moves later.
  if (target) targetPosition = target->transform()->Position();
  _c = sph::Prefs::GetInt(PrefKeys::GOLD, 0);
  if (!animatedCoinTemplate) return;
  for (int i = 0; i < maxCoins; ++i) {
    sph::GameObject* coin = sph::Instantiate(animatedCoinTemplate, transform());
    coin->SetActive(false);
    coinsQueue.emplace_back(coin);
  }
}

void CoinsManager::SetCoins(int value) {
  _c = value;
  if (coinUIText) coinUIText->text = std::to_string(value);
}

void CoinsManager::AddCoins(glm::vec3 collectedCoinPosition, int /*amount*/) {
  sph::Ref<CoinsManager> self(this);
  // With the default pool of 20 all idle, the first 20 passes launch a coin and the other 30 find
  // the queue empty.
  for (int i = 0; i < BURST_LAUNCHES; ++i) {
    sph::GameObject* coin = nullptr;
    while (!coin && !coinsQueue.empty()) {  // a coin destroyed from outside is dropped
      coin = coinsQueue.front().Get();
      coinsQueue.pop_front();
    }
    if (!coin) continue;
    coin->SetActive(true);
    const float dx = sph::Random::Range(-spread, spread);
    const float dy = sph::Random::Range(-spread, spread);
    coin->transform()->SetPosition(collectedCoinPosition + glm::vec3(dx, dy, 0.0f));
    const float duration = sph::Random::Range(minAnimDuration, maxAnimDuration);
    sph::Ref<sph::GameObject> flying(coin);
    sph::Tweens::DOMove(coin->transform(), targetPosition, duration)
        ->SetEase(easeType)
        ->OnComplete([self, flying] {
          // The coin is hidden even when the manager is gone; only its return to the queue needs
          // the manager.
          if (!flying) return;
          flying->SetActive(false);
          if (self) self->coinsQueue.push_back(flying);
        });
  }
}

void CoinsManager::CoinShow(int startValue, float targetValue, std::function<void()> callback) {
  sph::Ref<CoinsManager> self(this);
  const float from = static_cast<float>(startValue);
  // From 100 with a targetValue of 50 the counter runs to 150, and a value of 125.7 shows 125.
  // Coins() follows these steps, since each goes through SetCoins.
  auto counter = sph::Tweens::DOCounter(from, from + targetValue, COUNT_SECONDS, [self](float v) {
    if (self) self->SetCoins(static_cast<int>(std::floor(v)));
  });
  sph::Tweens::Sequence()->Append(counter)->SetLink(this)->OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}
