/*
 * Checks which parts of the window FrameDamage::Between asks to redraw when one frame's lists are
 * compared with the next. Each case copies a drawn frame, changes one thing and looks at the boxes
 * returned: none for equal frames, small ones for a changed item, and the whole window for a
 * change that can't be pinned to a place. The boxes must cover what changed, stay inside the
 * window, keep to a maximum number and not overlap.
 */
#include "frontend/FrameDamage.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

namespace sph {
namespace {

// A 400 × 800 window: a camera looking down +z at three boxes and two
// interface quads.
FrameLists Scene() {
  FrameLists f;
  f.window = {400, 800};
  f.area = PlayArea::For(f.window);
  f.parts = 3;
  // The eye is at z = -10 and the boxes stand at z = 0, with x at -1, 0 and 1, so all three are in
  // front of the camera.
  f.scene.camera.viewProjection = glm::perspective(glm::radians(60.0f), 0.5f, 0.1f, 100.0f) *
                                  glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  for (int i = 0; i < 3; ++i) {
    DrawItem item;
    item.model = glm::translate(glm::mat4(1.0f), glm::vec3(i - 1.0f, 0, 0));
    f.scene.Add(item);
  }
  for (int i = 0; i < 2; ++i) {
    UiItem quad;
    // The quads span x 20 to 120 and 220 to 320, both at y 700 to 750, measured from the play
    // area's origin.
    const glm::vec2 lo(20.0f + 200.0f * i, 700.0f), hi = lo + glm::vec2(100, 50);
    quad.corners[0] = lo;
    quad.corners[1] = {lo.x, hi.y};
    quad.corners[2] = hi;
    quad.corners[3] = {hi.x, lo.y};
    f.ui.items.push_back(quad);
  }
  return f;
}

// A box is x, y, width and height. Its edges count as inside, so a quad's corner lying exactly on
// the border is covered.
bool Inside(glm::ivec4 box, glm::vec2 p) {
  return p.x >= box.x && p.y >= box.y && p.x <= box.x + box.z && p.y <= box.y + box.w;
}

TEST(FrameDamage, BoxesHoldWhatChangedAndTheWholeWindowWhenAnythingGlobalDid) {
  const FrameLists drawn = Scene();
  EXPECT_TRUE(FrameDamage::Between(drawn, drawn).empty()) << "the same frame";

  struct Case {
    const char* what;
    std::function<void(FrameLists&)> change;
    bool allOfIt;
  };
  // The camera case changes only its position and leaves viewProjection alone, yet must still
  // redraw everything. An item added or removed does so as well. The box moved to z = -12 is 2
  // units behind the eye, where its corners have no usable place on screen.
  const Case cases[] = {
      {"a box moved", [](FrameLists& f) { f.scene.opaque[0].model[3].y += 0.2f; }, false},
      {"a box's colour", [](FrameLists& f) { f.scene.opaque[2].colour.r = 0.3f; }, false},
      {"a text", [](FrameLists& f) { f.ui.items[1].text = "9"; }, false},
      {"a quad's colour", [](FrameLists& f) { f.ui.items[0].colour.g = 0.1f; }, false},
      {"the camera", [](FrameLists& f) { f.scene.camera.position.x = 1.0f; }, true},
      {"the light", [](FrameLists& f) { f.scene.light.colour.r = 0.5f; }, true},
      {"the sky", [](FrameLists& f) { f.scene.clearColour.b = 0.5f; }, true},
      {"the window", [](FrameLists& f) { f.window.x = 401; }, true},
      {"a box more", [](FrameLists& f) { f.scene.Add(DrawItem{}); }, true},
      {"a quad fewer", [](FrameLists& f) { f.ui.items.pop_back(); }, true},
      {"a box behind the eye", [](FrameLists& f) { f.scene.opaque[1].model[3].z = -12.0f; }, true},
  };
  for (const Case& c : cases) {
    FrameLists next = drawn;
    c.change(next);
    const std::vector<glm::ivec4> boxes = FrameDamage::Between(drawn, next);
    if (c.allOfIt) {
      EXPECT_EQ(boxes, std::vector<glm::ivec4>{glm::ivec4(0, 0, next.window.x, next.window.y)}) << c.what;
      continue;
    }
    ASSERT_FALSE(boxes.empty()) << c.what;
    int area = 0;
    for (const glm::ivec4& b : boxes) {
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.z <= 400 && b.y + b.w <= 800) << c.what << ": inside the window";
      area += b.z * b.w;
    }
    // A quarter of the window is 80000 pixels; a result that fell back to the whole window would
    // fail here.
    EXPECT_LT(area, 400 * 800 / 4) << c.what << ": a small part of the window";
  }

  // The quad's whole area is in a box; the other quad's centre is not.
  FrameLists next = drawn;
  next.ui.items[0].colour.g = 0.1f;
  const std::vector<glm::ivec4> boxes = FrameDamage::Between(drawn, next);
  ASSERT_EQ(boxes.size(), 1u);
  // Quad corners are relative to the play area while boxes are in window pixels, so the origin is
  // added before comparing.
  const glm::vec2 origin(drawn.area.origin);
  for (const glm::vec2& corner : drawn.ui.items[0].corners) EXPECT_TRUE(Inside(boxes[0], corner + origin));
  // The centre of the unchanged quad: x (220 + 320) / 2 = 270, y (700 + 750) / 2 = 725.
  EXPECT_FALSE(Inside(boxes[0], glm::vec2(270, 725) + origin));
}

TEST(FrameDamage, ManyChangesMergeIntoFewBoxes) {
  FrameLists drawn = Scene(), next = drawn;
  // Four quads far apart change.
  drawn.ui.items.resize(4, drawn.ui.items[0]);
  // Each quad moves 80 right and 150 down per index, which gives four separate rows: quad 1 goes
  // to y 550 to 600, quad 2 to 400 to 450, quad 3 to 250 to 300.
  for (int i = 0; i < 4; ++i)
    for (glm::vec2& c : drawn.ui.items[static_cast<size_t>(i)].corners) c += glm::vec2(80.0f * i, -150.0f * i);
  // Copied again, because the quads were added and moved after the first copy; only the colours
  // may differ.
  next = drawn;
  for (UiItem& item : next.ui.items) item.colour.r = 0.5f;
  const std::vector<glm::ivec4> boxes = FrameDamage::Between(drawn, next);
  EXPECT_LE(boxes.size(), FrameDamage::MAX_BOXES);
  for (const UiItem& item : drawn.ui.items)
    for (const glm::vec2& corner : item.corners) {
      // Merging may put several quads in one box, so a corner needs to lie in any one of them.
      bool covered = false;
      for (const glm::ivec4& b : boxes) covered = covered || Inside(b, corner + glm::vec2(drawn.area.origin));
      EXPECT_TRUE(covered) << corner.x << ", " << corner.y;
    }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const glm::ivec4 &a = boxes[i], &b = boxes[j];
      // Strict comparisons let two boxes share an edge; only a common area fails.
      EXPECT_FALSE(a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w) << "boxes overlap";
    }
}

}  // namespace
}  // namespace sph
