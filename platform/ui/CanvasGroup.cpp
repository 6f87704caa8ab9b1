/*
 * Answers what an object inherits from its fading groups by walking from it to its root at each
 * query; nothing is cached, so a changed alpha, flag or parent counts at once.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

// Visits the enabled groups from `object` upward, stopping after one that
// ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
  for (const GameObject* o = object; o;
       o = o->transform()->Parent() ? o->transform()->Parent()->gameObject() : nullptr) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    visit(*g);
    // Tested after the visit, so the group's own values still count; a disabled group never gets
    // here and does not cut the chain.
    if (g->ignoreParentGroups) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
  // std::clamp would let NaN through, and it would spread into GroupAlpha's whole product.
  if (std::isnan(a)) return;
  alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void CanvasGroup::Awake() { EnsureRectTransform(gameObject())->Register(this); }

float GroupAlpha(const GameObject* object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool GroupsAllowInteraction(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool GroupsBlockRaycasts(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace sph
