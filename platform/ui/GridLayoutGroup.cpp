/*
 * Lays children out as equal cells. Cells turns the constraint and the available size into columns
 * and rows, Arrange trims these to what the children occupy, aligns that block and places each
 * child by its index, and PreferredSize reports the padded size the grid asks for. Offsets run
 * from the top left, so y grows downward here.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// How many cells of `cell` with `gap` between them fit in `avail`; at least one.
int Fit(float avail, float cell, float gap) {
  // With no positive step the division means nothing; the huge count keeps the children on one
  // line.
  if (cell + gap <= 0.0f) return 1 << 20;
  // n cells need only n - 1 gaps, hence the added gap: 430 units with cells of 100 and gaps of 10
  // give 440 / 110 = 4. The 0.001 keeps rounding from losing a cell that fits exactly.
  return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
}

}  // namespace

glm::ivec2 GridLayoutGroup::Cells(int n, glm::vec2 size) const {
  const int count = std::max(1, constraintCount);
  int cols, rows;
  switch (constraint) {
    case Constraint::FIXED_COLUMN_COUNT:
      cols = count;
      rows = CeilDiv(n, cols);
      break;
    case Constraint::FIXED_ROW_COUNT:
      rows = count;
      cols = CeilDiv(n, rows);
      break;
    default:
      if (startAxis == Axis::HORIZONTAL) {
        cols = Fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = CeilDiv(n, cols);
      } else {
        rows = Fit(size.y - padding.vertical(), cellSize.y, spacing.y);
        cols = CeilDiv(n, rows);
      }
      break;
  }
  return {std::max(cols, 1), std::max(rows, 1)};
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
  const std::vector<RectTransform*> kids = LayoutChildren(self);
  const int n = static_cast<int>(kids.size());
  // Without children the upper bound from CeilDiv below would be 0, under the lower bound of 1,
  // which std::clamp does not allow.
  if (n == 0) return;
  const glm::ivec2 cells = Cells(n, rect.size());
  // Cells actually used: a short last row or column does not count as full.
  int cellsPerMain, usedX, usedY;
  if (startAxis == Axis::HORIZONTAL) {
    cellsPerMain = cells.x;
    usedX = std::clamp(cells.x, 1, n);
    // Five children in 4 fixed rows get 2 columns and fill only 3 rows, so the block is aligned as
    // 3 high.
    usedY = std::clamp(cells.y, 1, CeilDiv(n, cellsPerMain));
  } else {
    cellsPerMain = cells.y;
    usedY = std::clamp(cells.y, 1, n);
    usedX = std::clamp(cells.x, 1, CeilDiv(n, cellsPerMain));
  }
  const glm::vec2 required{usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y};
  const glm::vec2 align = AnchorFractionFromTopLeft(childAlignment);
  const glm::vec2 start{padding.left + (rect.width - padding.horizontal() - required.x) * align.x,
                        padding.top + (rect.height - padding.vertical() - required.y) * align.y};
  const bool fromRight = startCorner == Corner::UPPER_RIGHT || startCorner == Corner::LOWER_RIGHT;
  const bool fromBottom = startCorner == Corner::LOWER_LEFT || startCorner == Corner::LOWER_RIGHT;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::HORIZONTAL) {
      x = i % cellsPerMain;
      y = i / cellsPerMain;
    } else {
      x = i / cellsPerMain;
      y = i % cellsPerMain;
    }
    // Mirrored within the used cells: with 3 columns, column 0 becomes 2 and a short last row
    // leaves its gap on the left.
    if (fromRight) x = usedX - 1 - x;
    if (fromBottom) y = usedY - 1 - y;
    const glm::vec2 offset = start + (cellSize + spacing) * glm::vec2(static_cast<float>(x), static_cast<float>(y));
    Place(*kids[static_cast<size_t>(i)], offset, cellSize);
  }
}

glm::vec2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
  const int n = static_cast<int>(LayoutChildren(self).size());
  glm::vec2 out{padding.horizontal(), padding.vertical()};
  if (n == 0) return out;
  int cols;
  if (constraint == Constraint::FIXED_COLUMN_COUNT) {
    cols = std::max(1, constraintCount);
  } else if (constraint == Constraint::FIXED_ROW_COUNT) {
    cols = CeilDiv(n, std::max(1, constraintCount));
  } else {
    // Aims at a near square: 10 children ask for 4 columns.
    cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // Rows follow the columns the current width allows.
  const glm::ivec2 now = Cells(n, self.rect().size());
  const int rows = constraint == Constraint::FLEXIBLE && startAxis == Axis::HORIZONTAL ? CeilDiv(n, now.x) : now.y;
  out.x += cols * cellSize.x + (cols - 1) * spacing.x;
  out.y += rows * cellSize.y + (rows - 1) * spacing.y;
  return out;
}

}  // namespace sph
