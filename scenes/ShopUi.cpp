#include "scenes/ShopUi.h"

#include <string>

#include "core/PrefKeys.h"
#include "economy/Shop.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/RunnerSkins.h"
#include "scenes/UiKit.h"

using sph::GameObject;
using namespace UiKit;

namespace {

// One tab's page of the shop: the item grid (Item0 …, each with its preview
// and check mark), the unlock button with the next price and the reward
// button with its two readiness marks, all children of the page so that
// "ShopPanel/Tab1/UnlockBtn" names them.
ShopPage BuildTab(GameObject* shopPanel, Shop& shop, int tab, int items, bool bind) {
  sph::Ref<Shop> s(&shop);
  ShopPage p;
  GameObject* page = Node("Tab" + std::to_string(tab), shopPanel, {0.0f, -60.0f}, {720.0f, 1000.0f});
  p.page = page;
  const int columns = items > 2 ? 3 : 2;
  const float cell = items > 2 ? 210.0f : 290.0f;
  for (int i = 0; i < items; ++i) {
    const float x = (static_cast<float>(i % columns) - (columns - 1) / 2.0f) * (cell + 20.0f);
    const float y = 250.0f - static_cast<float>(i / columns) * (cell + 30.0f);
    GameObject* item = MakeButton("Item" + std::to_string(i), page, {x, y}, {cell, cell}, "", shop.shopOffImg);
    item->GetComponent<sph::Image>()->color = glm::vec4(1.0f);
    Picture(Node("preview", item, {0.0f, 0.0f}, {cell - 50.0f, cell - 50.0f}), "")->raycastTarget = false;
    GameObject* check = Node("check", item, {cell / 2 - 30.0f, -cell / 2 + 30.0f}, {64.0f, 64.0f});
    Picture(check, "shopCheck")->raycastTarget = false;
    check->SetActive(false);
    const std::string key = std::to_string(tab) + "_" + std::to_string(i);
    if (bind)
      OnClick(item, [s, key] {
        if (s) s->ImgTap(key);
      });
    p.items.emplace_back(item);
  }
  // A deep blue button, so the price reads in white and, when the gold is short, in red.
  GameObject* unlock = MakeButton("UnlockBtn", page, {0.0f, -250.0f}, {360.0f, 110.0f}, "", "price_btn");
  Picture(Node("coin", unlock, {-110.0f, 0.0f}, {64.0f, 64.0f}), "coin")->raycastTarget = false;
  p.unlockTxt = Label("Text", unlock, "", {40.0f, 0.0f}, {220.0f, 90.0f}, 48);
  p.unlockBtn = unlock;
  if (bind)
    OnClick(unlock, [s, tab] {
      if (s) s->RandomUnlockBtn(tab);
    });
  GameObject* reward = MakeButton("RewardBtn", page, {0.0f, -390.0f}, {360.0f, 110.0f}, "", "reward_btn");
  GameObject* ready = Node("mark0", reward, {-120.0f, 0.0f}, {70.0f, 70.0f});
  Picture(ready, "video")->raycastTarget = false;
  ready->SetActive(false);
  GameObject* waiting = Node("mark1", reward, {-120.0f, 0.0f}, {70.0f, 70.0f});
  Picture(waiting, "video_wait")->raycastTarget = false;
  p.rewardMark0 = ready;
  p.rewardMark1 = waiting;
  p.rewardTxt = Label("Text", reward, "", {40.0f, 0.0f}, {220.0f, 90.0f}, 48);
  p.rewardBtn = reward;
  if (bind)
    OnClick(reward, [s] {
      if (s) s->RewardAdBtn();
    });
  return p;
}

}  // namespace

namespace ShopUi {

void Build(GameObject* panel, Shop& shop, bool bindInScene) {
  shop.selectedImg = "shopTabOn";
  shop.unselectedImg = "shopTabOff";
  shop.shopOnImg = "shopOn";
  shop.shopOnImgTap = "shopOnTap";
  shop.shopOffImg = "shopOff";
  shop.shopUsedImg = "shopUsed";
  shop.shopWhiteImg = "shopWhite";
  shop.rewardBtnEnableImg = "reward_btn_ready";
  shop.roads = RunnerSkins::ROAD_SURFACES;
  shop.scenes = RunnerSkins::SCENE_STYLES;

  // The tab buttons are drawn small and scaled up by the shop (3 × 3, the
  // selected one 3 × 4); their captions sit beside them, unscaled.
  const char* captions[] = {N_("Roads"), N_("Scenes")};
  sph::Ref<Shop> s(&shop);
  for (int i = 0; i < 2; ++i) {
    const glm::vec2 at{-170.0f + 340.0f * i, 410.0f};
    GameObject* tab = Node("TabBtn" + std::to_string(i), panel, at, {100.0f, 22.0f});
    Picture(tab, i == 0 ? shop.selectedImg : shop.unselectedImg);
    tab->AddComponent<sph::Button>();
    tab->transform()->SetLocalScale({Shop::TAB_WIDTH, Shop::TAB_HEIGHT, 1.0f});
    if (bindInScene)
      OnClick(tab, [s, i] {
        if (s) s->TabTap(i);
      });
    shop.tabs.emplace_back(tab);
    Label("TabTxt" + std::to_string(i), panel, captions[i], at, {280.0f, 70.0f}, 40);
  }
  shop.pages.push_back(BuildTab(panel, shop, PrefKeys::SHOP_TAB_ROAD,
                                     static_cast<int>(RunnerSkins::ROAD_SURFACES.size()), bindInScene));
  shop.pages.push_back(BuildTab(panel, shop, PrefKeys::SHOP_TAB_SCENE_STYLE,
                                     static_cast<int>(RunnerSkins::SCENE_STYLES.size()), bindInScene));
  shop.pages[1].page->SetActive(false);
}

}  // namespace ShopUi
