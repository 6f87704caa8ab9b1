#pragma once
// A grid of equal cells, filled along the start axis from the start corner.
// Every child is sized to cellSize.
#include <glm/glm.hpp>

#include "platform/ui/LayoutGroup.h"

namespace sph {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UPPER_LEFT, UPPER_RIGHT, LOWER_LEFT, LOWER_RIGHT };
  enum class Constraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UPPER_LEFT;
  Axis startAxis = Axis::HORIZONTAL;
  Constraint constraint = Constraint::FLEXIBLE;
  int constraintCount = 2;  // columns or rows for the fixed constraints (at least 1)

  void Arrange(RectTransform& self, const Rect& rect) override;
  glm::vec2 PreferredSize(const RectTransform& self) const override;

 private:
  // Columns and rows for n children in a rectangle of the given size.
  glm::ivec2 Cells(int n, glm::vec2 size) const;
};

}  // namespace sph
