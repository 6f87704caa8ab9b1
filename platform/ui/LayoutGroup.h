#pragma once
// Layout groups arrange the active children of their node (those with a
// RectTransform) inside the node's rectangle less its padding, during the
// canvas layout pass. They drive the children's anchors to the node's
// top-left corner and set their positions (and sizes where they control them).
//
// Sizes: a child whose size the group does not control keeps its sizeDelta; a
// controlled child gets its preferred size (a label's text estimate, a nested
// group's own preferred size, otherwise its current size), widened to share
// the free space when the group force-expands on that axis.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace sph {

class RectTransform;

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UPPER_LEFT;

  // Places the children for the node's rectangle `rect` (local, canvas units).
  virtual void Arrange(RectTransform& self, const Rect& rect) = 0;
  // The size the node needs for its children (padding included).
  virtual glm::vec2 PreferredSize(const RectTransform& self) const = 0;

  void Awake() override;

 protected:
  // The children the group arranges, in sibling order; valid for the current call.
  static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
  // Puts `child` with the given size at an offset from the parent's top-left
  // corner, x to the right and y downward.
  static void Place(RectTransform& child, glm::vec2 offsetFromTopLeft, glm::vec2 size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;

  void Arrange(RectTransform& self, const Rect& rect) override;
  glm::vec2 PreferredSize(const RectTransform& self) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  float ChildSize(const RectTransform& child, int axis) const;
  bool vertical_;
};

// A row, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// A column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// The size a layout gives a node it sizes: its layout group's preferred size,
// a label's text estimate, or its current size.
glm::vec2 LayoutPreferredSize(const RectTransform& rt);

}  // namespace sph
