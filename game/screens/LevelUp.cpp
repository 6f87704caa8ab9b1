/*
 * Fills a result page each time it is enabled. Awake finds the nodes by child index, then OnEnable
 * writes the gold amounts, starts the entrance tweens and holds the next button back for a while.
 * A missing head or score group is logged once in Awake and its part of the entrance is skipped.
 */
#include "screens/LevelUp.h"

#include <initializer_list>
#include <string>

#include "core/CoroutineUtil.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "runner/Player.h"
#include "screens/UIUtil.h"

namespace {

void SetLabel(sph::GameObject* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<sph::Text>()) label->text = text;
}

}  // namespace

void LevelUp::Awake() {
  Instance = this;
  head = UIUtil::ChildAt(gameObject(), {0, 0});
  scoreGroup = UIUtil::ChildAt(gameObject(), {0, 1, 0, 1});
  btnReward = UIUtil::ChildAt(gameObject(), {0, 1, 0, 5});
  if (!head || !scoreGroup || !btnReward) sph::Log::Error("LevelUp: the result page lacks its head, score or reward button");
}

void LevelUp::OnEnable() {
  int gold = 0;
  if (Player* player = Player::instance.Get()) gold = player->GetCoin();
  else sph::Log::Error("LevelUp: no player; showing 0 gold");

  if (head) {
    // Ends a punch still running from an earlier showing and resets the scale, so the new punch
    // starts from 1 and not from a half-finished value.
    sph::Tweens::Kill(head->transform());
    head->transform()->SetLocalScale(glm::vec3(1.0f));
    sph::Tweens::DOPunchScale(head->transform(), {1.0f, 1.0f, 0.0f}, ENTRANCE_SECONDS);
  }
  if (scoreGroup) {
    SetLabel(UIUtil::ChildAt(scoreGroup.Get(), {4}), "+ " + std::to_string(gold));
    sph::Tweens::DOScale(scoreGroup->transform(), 1.0f, ENTRANCE_SECONDS);
  }
  // With 20 gold the score label reads "+ 20" and this one "60".
  SetLabel(UIUtil::ChildAt(btnReward.Get(), {1, 2}), std::to_string(REWARD_MULTIPLE * gold));

  UIUtil::Hide(btnNext.Get());
  // The delayed callback holds its own reference to the button, so it does not reach through this
  // component when it runs.
  sph::Ref<sph::GameObject> next = btnNext;
  StartCoroutine(CoroutineUtil::DelayToInvokeDo([next] { UIUtil::Show(next.Get()); }, NEXT_DELAY));
}
