#pragma once
// How the second scene's level-won extras reach the wallet: the level-up
// page offers the reward wheel and the reward box; the wheel's plain choice
// pays the finish gold, its prize the wheel's multiple of it, the opened box
// the finish gold, and whichever comes first is the only payment of the
// level: "GOLD" is written once, and both offers go away with it.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class SecondRewards : public sph::Component {
 public:
  static inline sph::Ref<SecondRewards> Instance;
  static constexpr uint64_t REFRESH_FRAMES = 15;  // frames between gold label refreshes

  sph::Ref<sph::GameObject> lotteryPage;    // carries Lottery (on its wheel)
  sph::Ref<sph::GameObject> rewardBoxPage;  // carries PageRewardBox
  sph::Ref<sph::GameObject> btnLottery;     // the level-up page's offers
  sph::Ref<sph::GameObject> btnRewardBox;
  sph::Ref<sph::Text> goldTxt;              // the main panel's gold label

  void Awake() override;
  // The reward box's "next" event closes the box page.
  void Start() override;
  // Keeps the gold label on the stored gold, whoever changed it (the shop page too).
  void Update() override;

  // The finish gold of the ball as it stands (100 for ball 2 … 2000 for 2048).
  static int FinishGold();
  void OpenLottery();
  void OpenRewardBox();
  // The box page's open button: shakes the box open and pays the finish gold.
  void OpenBox();
  // Adds `amount` to "GOLD" unless this level paid already; true when it paid.
  bool Pay(int amount);
  bool paid() const { return paid_; }

 private:
  void CloseOffers();
  bool paid_ = false;
};
