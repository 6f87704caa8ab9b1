#pragma once
// A pool of coin images that fly from a button to a fixed target (the shops'
// reward animations). The pool is made when the component first becomes
// active, under the scene's "/Canvas", and recycled through `coinsQueue`.
#include <deque>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace sph {
class GameObject;
}

class CoinHelper : public sph::Component {
 public:
  static inline sph::Ref<CoinHelper> instance;

  sph::Ref<sph::GameObject> target;  // flight goal; its position is read at each launch
  int maxCoins = 10;                 // pool size
  sph::Prefab animatedCoinTemplate;
  float minAnimDuration = 0.5f;      // seconds
  float maxAnimDuration = 1.0f;      // seconds
  float spread = 40.0f;              // screen units of scatter around the start point
  std::deque<sph::Ref<sph::GameObject>> coinsQueue;  // idle coin images
  int Coins = 0;                     // finished flights

  // Launches up to `amount` coins from `collectedCoinPosition` (screen position).
  void AddCoins(glm::vec3 collectedCoinPosition, int amount);
  // Launches 0, 1, 2 … maxCoins − 1 coins in turn: every idle coin of the
  // pool once it holds 3 or more.
  void ClickBtn(glm::vec3 startPositionOnScreen);
  // A coin arrived: hide it, queue it again, count it.
  void CoinAnimationEnd(sph::GameObject* coin);

  void Awake() override;
};
