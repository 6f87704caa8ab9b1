#pragma once
// The head bar's gold counter in the runner and follow scenes. It shows a
// display value (`Coins`), loaded from the wallet once when created and
// afterwards changed by its callers and by the counting animation; the wallet
// itself is the "GOLD" setting, written by the screens that pay or charge.
//
// It flies bursts of coin images from a screen point to the counter. The coin
// images are made once, when the component is created, and recycled through
// `coinsQueue`, so a burst creates no objects.
#include <deque>
#include <functional>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"
#include "platform/tween/Ease.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class CoinsManager : public sph::Component {
 public:
  // Launches per burst, whatever amount is asked for.
  static constexpr int BURST_LAUNCHES = 50;
  // Seconds the head bar's number takes to count up.
  static constexpr float COUNT_SECONDS = 2.0f;

  sph::Ref<sph::Text> coinUIText;      // the head bar's gold number
  sph::Prefab animatedCoinTemplate;    // one flying coin image
  sph::Ref<sph::GameObject> target;    // where the coins fly to
  int maxCoins = 20;                   // pool size
  std::deque<sph::Ref<sph::GameObject>> coinsQueue;  // idle coin images
  float minAnimDuration = 0.5f;        // seconds
  float maxAnimDuration = 1.0f;        // seconds
  sph::Ease easeType = sph::Ease::InBack;
  float spread = 60.0f;                // screen units of scatter around the start point
  glm::vec3 targetPosition{0.0f};      // target's position when created

  static inline sph::Ref<CoinsManager> instance;

  int Coins() const { return _c; }
  // Stores the value and writes its decimal text into the label.
  void SetCoins(int value);

  // A burst of BURST_LAUNCHES coins from `collectedCoinPosition` (a screen
  // position); `amount` is accepted and not used. Launches that find the
  // queue empty are skipped.
  void AddCoins(glm::vec3 collectedCoinPosition, int amount);
  // Counts the label from startValue up to startValue + targetValue over two
  // seconds, then calls `callback`.
  void CoinShow(int startValue, float targetValue, std::function<void()> callback);

  void Awake() override;

 private:
  int _c = 0;
};
