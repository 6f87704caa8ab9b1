#pragma once
// The skin shop's layout, shared by the runner's shop panel and the second
// scene's shop page: the shop's looks and previews, the two tab buttons with
// their captions, and under the panel one page per tab ("Tab1", "Tab2"), each
// with its item grid ("Item0" …, each with its preview and check mark), the
// unlock button with the next price and the reward button with its two
// readiness marks, so that "ShopPanel/Tab1/UnlockBtn" names them.
namespace sph {
class GameObject;
}
class Shop;

namespace ShopUi {

// `bindInScene`: the buttons call the shop from the scene (the runner's
// shop); otherwise the shop binds them itself (the second scene's page).
void Build(sph::GameObject* panel, Shop& shop, bool bindInScene);

}  // namespace ShopUi
