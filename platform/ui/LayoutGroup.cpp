/*
 * Lays out a node's active children in one row or column and works out the size such a block
 * needs. Arrange collects the children, adds up their sizes along the main axis, shares out or
 * aligns what is left, and hands each child to Place. Preferred sizes recurse: a group measures
 * its controlled children through LayoutPreferredSize, which asks a nested group in turn. Offsets
 * run downward from the top-left corner until Place turns them into anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sph {

glm::vec2 LayoutPreferredSize(const RectTransform& rt) {
  // A disabled group falls through, so the node is then measured by its text or its current
  // rectangle.
  if (const LayoutGroup* g = rt.layoutGroup(); g && g->isActiveAndEnabled()) return g->PreferredSize(rt);
  if (const auto* text = dynamic_cast<const Text*>(rt.graphic())) return text->PreferredSize();
  return rt.rect().size();
}

void LayoutGroup::Awake() { EnsureRectTransform(gameObject())->Register(this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
  std::vector<RectTransform*> out;
  for (Transform* child : self.transform()->Children()) {
    GameObject* o = child->gameObject();
    if (!o->activeInHierarchy()) continue;
    if (RectTransform* rt = RectTransformOf(o)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 offset, glm::vec2 size) {
  const glm::vec2 pivot = child.pivot();
  // Anchored y grows upward while offsets grow downward, hence the minus. A 100 x 40 child at
  // offset (10, 20) with a centred pivot gets (60, -40).
  const glm::vec2 anchored{offset.x + size.x * pivot.x, -(offset.y + size.y * (1.0f - pivot.y))};
  child.SetDriven({0.0f, 1.0f}, {0.0f, 1.0f}, pivot, size, anchored);
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  // Place puts both anchors on one point, so sizeDelta is the child's whole size there.
  return control ? LayoutPreferredSize(child)[axis] : child.sizeDelta()[axis];
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
  const std::vector<RectTransform*> kids = LayoutChildren(self);
  if (kids.empty()) return;
  const int main = vertical_ ? 1 : 0;
  const int cross = 1 - main;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const glm::vec2 inner{rect.width - padding.horizontal(), rect.height - padding.vertical()};
  const glm::vec2 start{padding.left, padding.top};
  const glm::vec2 align = AnchorFractionFromTopLeft(childAlignment);
  const float n = static_cast<float>(kids.size());

  std::vector<float> along(kids.size());
  float total = spacing * (n - 1.0f);
  for (size_t i = 0; i < kids.size(); ++i) {
    along[i] = ChildSize(*kids[i], main);
    total += along[i];
  }
  // Free space goes to the children when expanding, otherwise it moves the
  // block by the alignment; an overflowing row starts at the padding.
  float pos = start[main];
  float extraEach = 0.0f;
  // An inner width of 380 with three 100 wide children and spacing 10 leaves 60: 20 each when
  // expanding, or a shift of 30 when centred.
  const float surplus = inner[main] - total;
  if (surplus > 0.0f) {
    if (expand[main]) {
      extraEach = surplus / n;
    } else {
      pos += surplus * align[main];
    }
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform& kid = *kids[i];
    const float slot = along[i] + extraEach;
    glm::vec2 size, offset;
    if (control[main]) {
      size[main] = slot;
      offset[main] = pos;
    } else {
      size[main] = kid.sizeDelta()[main];
      // An uncontrolled child keeps its size and is aligned within its slot.
      offset[main] = pos + (slot - size[main]) * align[main];
    }
    if (control[cross]) {
      const float preferred = LayoutPreferredSize(kid)[cross];
      // Without expansion the child gets its preferred size, cut to the inner size and not below
      // zero.
      size[cross] = expand[cross] ? std::max(inner[cross], 0.0f) : std::clamp(inner[cross], 0.0f, preferred);
    } else {
      size[cross] = kid.sizeDelta()[cross];
    }
    offset[cross] = start[cross] + (inner[cross] - size[cross]) * align[cross];
    Place(kid, offset, size);
    pos += slot + spacing;
  }
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self) const {
  const std::vector<RectTransform*> kids = LayoutChildren(self);
  const int main = vertical_ ? 1 : 0;
  const int cross = 1 - main;
  glm::vec2 out{padding.horizontal(), padding.vertical()};
  // Returning here also keeps kids.size() - 1 from wrapping around on an empty list.
  if (kids.empty()) return out;
  float along = spacing * static_cast<float>(kids.size() - 1);
  float widest = 0.0f;
  for (const RectTransform* kid : kids) {
    along += ChildSize(*kid, main);
    widest = std::max(widest, ChildSize(*kid, cross));
  }
  out[main] += along;
  out[cross] += widest;
  return out;
}

}  // namespace sph
