// Pointer routing: which control a press, a click and a drag reach.
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTester.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// Scripted taps, presses and drags go through the event system, and the results are read from
// click counters, recorded drag hooks and the event system's own answers. TapRouting walks a table
// of arrangements, building a new fixture for each and tapping one fixed point. The press and drag
// tests queue Press, MoveTo and Release on input, then run one frame per queued step, so adding a
// step means adding a frame. The drag tests share a panel that records drag hooks and holds a
// button that only counts clicks, which shows how one press is split between the two.
constexpr glm::vec2 kCenter{360, 640};
// Centred on kCenter, a control of this size spans 260 to 460 across and 590 to 690 up, so points
// such as (20, 20) are well clear of it.
constexpr glm::vec2 kSize{200, 100};

// What the blocking case does to the base button and a cover over it.
struct CoverCase {
  // Shown through SCOPED_TRACE, so a failure inside the loop tells which arrangement it came from.
  const char* name;
  // Runs after the base button is built inside its holder and before the tap. Setups reach the
  // holder as the button's parent, so the button must stay its direct child.
  std::function<void(UiFixture&, Button* base)> setup;
  bool fires;
};

// Without a parent the panel lands under the fixture's canvas, where the setups look it up as
// "Canvas/cover". At 300 x 300 it hides the whole 200 x 100 button.
void Cover(UiFixture& f, Transform* parent = nullptr) { f.Panel("cover", kCenter, {300, 300}, parent); }

Canvas* SecondCanvas(int sortingOrder) {
  GameObject* o = CreateUiObject("Overlay");
  Canvas* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

const std::vector<CoverCase>& CoverCases() {
  static const std::vector<CoverCase> cases = {
      {"alone", [](UiFixture&, Button*) {}, true},
      {"covered by a later sibling", [](UiFixture& f, Button*) { Cover(f); }, false},
      {"cover that is no raycast target",
       [](UiFixture& f, Button*) {
         Cover(f);
         GameObject::Find("Canvas/cover")->GetComponent<Image>()->raycastTarget = false;
       },
       true},
      {"earlier sibling below it",
       [](UiFixture& f, Button* b) {
         // The cover is added last and so starts on top. Moving the holder, not the button, to the
         // end reverses that, because the holder is the cover's sibling.
         Cover(f);
         b->transform()->Parent()->SetAsLastSibling();
       },
       true},
      {"not interactable", [](UiFixture&, Button* b) { b->SetInteractable(false); }, false},
      {"group above it not interactable",
       [](UiFixture&, Button* b) {
         b->transform()->Parent()->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
       },
       false},
      {"cover in a group that lets rays through",
       [](UiFixture& f, Button*) {
         // The flag sits on the cover's parent, so this case also shows that a group's setting
         // reaches the graphics below it.
         GameObject* g = CreateUiObject("group", f.Root());
         g->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         Cover(f, g->transform());
       },
       true},
      {"button in a group that lets rays through",
       [](UiFixture&, Button* b) {
         // The same flag that opened the way through a cover takes the button itself out of reach:
         // the ray passes it and no click is counted.
         b->transform()->Parent()->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       false},
      {"hidden", [](UiFixture&, Button* b) { b->gameObject()->SetActive(false); }, false},
      {"graphic disabled", [](UiFixture&, Button* b) { b->GetComponent<Image>()->SetEnabled(false); }, false},
      {"cover hidden",
       [](UiFixture& f, Button*) {
         Cover(f);
         GameObject::Find("Canvas/cover")->SetActive(false);
       },
       true},
      {"cover on a canvas sorted above",
       [](UiFixture& f, Button*) {
         // The orders 5 and -1 lie on either side of the fixture canvas's own. Here the sorting
         // order decides between canvases, whatever the sibling order within each.
         Canvas* top = SecondCanvas(5);
         f.Panel("cover", kCenter, {300, 300}, top->transform());
       },
       false},
      {"cover on a canvas sorted below",
       [](UiFixture& f, Button*) {
         Canvas* below = SecondCanvas(-1);
         f.Panel("cover", kCenter, {300, 300}, below->transform());
       },
       true},
      {"clipped away by a mask",
       [](UiFixture&, Button* b) {
         GameObject* holder = b->transform()->Parent()->gameObject();
         uitest::Place(holder, {100, 100}, {50, 50});  // the button's centre is outside the mask
         holder->AddComponent<RectMask2D>();
       },
       false},
  };
  return cases;
}

TEST(TapRouting, ReachesTheTopMostInteractableButtonOnly) {
  for (const CoverCase& c : CoverCases()) {
    SCOPED_TRACE(c.name);
    // TestBody is pure virtual in gtest's Test, so a fixture made by hand needs an empty one. A
    // new fixture per case keeps one case's covers, groups and canvases out of the next.
    struct F : UiFixture {
      void TestBody() override {}
    } f;
    int clicks = 0;
    GameObject* holder = CreateUiObject("holder", f.Root());
    // Full-stretch anchors with no size delta make the holder match the canvas, so kCenter inside
    // the holder is the same point as kCenter on the canvas.
    holder->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    holder->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    Button* base = f.MakeButton("base", kCenter, kSize, &clicks, holder->transform());
    c.setup(f, base);
    f.TapAt(kCenter);
    EXPECT_EQ(clicks, c.fires ? 1 : 0);
  }
}

// Button a spans x 100 to 300 and b spans 400 to 600, so the first release lands squarely on b.
// Neither the button pressed nor the one released over may count it.
TEST_F(UiFixture, ClickNeedsTheReleaseOverThePressedButton) {
  int a = 0, b = 0;
  MakeButton("a", {200, 640}, kSize, &a);
  MakeButton("b", {500, 640}, kSize, &b);
  input->Press({200, 640});
  input->MoveTo({500, 640});
  input->Release();
  engine.RunFrames(3);
  EXPECT_EQ(a + b, 0);
  // Wandering off and back before the release still clicks.
  input->Press({200, 640});
  // This goes 260 pixels from the press, far past the drag threshold, and the click survives. In
  // DragFixture a long move cancels it, because there a drag handler sits above the button.
  input->MoveTo({200, 900});
  input->MoveTo({205, 640});
  input->Release();
  engine.RunFrames(4);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(UiFixture, PressedLookLastsWhileHeld) {
  Button* b = MakeButton("item", kCenter, kSize, nullptr);
  b->GetComponent<Image>()->sprite = "shopOnImg";
  b->transition = Selectable::Transition::SPRITE_SWAP;
  b->spriteState.pressedSprite = "shopOnImgTap";
  input->Press(kCenter);
  engine.RunFrames(1);
  // The state and the shown sprite are checked separately: the swap changes what is displayed, and
  // the image's own sprite has to come back after the release.
  EXPECT_EQ(b->CurrentSelectionState(), SelectionState::PRESSED);
  EXPECT_EQ(b->DisplayedSprite(), "shopOnImgTap");
  input->Release();
  engine.RunFrames(1);
  EXPECT_EQ(b->CurrentSelectionState(), SelectionState::NORMAL);
  EXPECT_EQ(b->DisplayedSprite(), "shopOnImg");
  b->SetInteractable(false);
  // No frame runs between the call and this check, so the state has to change at once.
  EXPECT_EQ(b->CurrentSelectionState(), SelectionState::DISABLED);
}

// Records the drag hooks it receives, with the pointer position of each.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<std::string> calls;
  void OnBeginDrag(PointerEventData& e) override { calls.push_back("begin " + Pos(e)); }
  void OnDrag(PointerEventData& e) override { calls.push_back("drag " + Pos(e)); }
  void OnEndDrag(PointerEventData& e) override { calls.push_back("end " + Pos(e)); }

 private:
  // Coordinates are cut to whole pixels, so the expected strings stay exact as long as the tests
  // use whole positions.
  static std::string Pos(const PointerEventData& e) {
    return std::to_string(static_cast<int>(e.position.x)) + "," + std::to_string(static_cast<int>(e.position.y));
  }
};

// The area spans 60 to 660 by 440 to 840 on screen, and its button's centre falls on kCenter. A
// press there hits the button, which has no recorder, so drag hooks must climb to the parent while
// the click stays with the button.
struct DragFixture : UiFixture {
  int clicks = 0;
  DragRecorder* area = nullptr;
  DragFixture() {
    GameObject* a = Panel("area", kCenter, {600, 400});
    area = a->AddComponent<DragRecorder>();
    MakeButton("button", {300, 200}, kSize, &clicks, a->transform());  // centred in the area
  }
};

TEST_F(DragFixture, SmallMovementStaysATap) {
  input->Press(kCenter);
  // The distance is the square root of 72, about 8.5 pixels.
  input->MoveTo(kCenter + glm::vec2(6, 6));  // under the 10-pixel threshold
  input->Release();
  engine.RunFrames(3);
  EXPECT_TRUE(area->calls.empty());
  EXPECT_EQ(clicks, 1);
}

TEST_F(DragFixture, DragGoesToThePressedAreaAndCancelsTheClick) {
  input->Press(kCenter);
  input->MoveTo({380, 640});
  input->MoveTo({700, 1200});  // far outside the area: still its drag
  input->Release();
  engine.RunFrames(4);
  // The move that crosses the threshold, 20 pixels here, yields both a begin and a drag at the
  // same position. The release adds only an end, at the last position.
  EXPECT_EQ(area->calls, (std::vector<std::string>{"begin 380,640", "drag 380,640", "drag 700,1200", "end 700,1200"}));
  EXPECT_EQ(clicks, 0);
}

// The drag has already begun when the area is switched off, and after that not even the end hook
// arrives. A handler that cleans up in OnEndDrag can't count on it when it is deactivated.
TEST_F(DragFixture, DeactivatedAreaGetsNoFurtherDragEvents) {
  input->Press(kCenter);
  input->MoveTo({400, 640});
  engine.RunFrames(2);
  area->gameObject()->SetActive(false);
  input->MoveTo({450, 640});
  input->Release();
  engine.RunFrames(2);
  EXPECT_EQ(area->calls, (std::vector<std::string>{"begin 400,640", "drag 400,640"}));
}

TEST_F(DragFixture, PressOutsideTheInterfaceStartsNothing) {
  input->Press({20, 20});
  input->MoveTo({200, 200});
  input->Release();
  engine.RunFrames(3);
  EXPECT_TRUE(area->calls.empty());
}

TEST_F(UiFixture, PointerOverUiCoversTheInterfaceAndPressesItTook) {
  MakeButton("b", kCenter, kSize, nullptr);
  input->MoveTo({20, 20});
  engine.RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // Answered for the pointer as it is now, before this frame's routing has run.
  engine.InputFrame().pointerPosition = kCenter;
  // The position was written straight into the input frame and no frame has run since, so a result
  // cached by the last routing pass would still say false.
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  input->Press(kCenter);
  input->MoveTo({20, 20});
  engine.RunFrames(2);
  EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a press the interface took stays its own";
  input->Release();
  engine.RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  input->Press({20, 20});
  engine.RunFrames(1);
  // Button down alone is not enough: this press began off the interface, so the interface did not
  // take it.
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiFixture, ListenerMayDestroyItsButton) {
  Button* b = MakeButton("closeBtn", kCenter, kSize, nullptr);
  int after = 0;
  // Runs first and destroys the button while its click is still being handed out. The second
  // listener captures only the counter, so it does not touch the dead button.
  b->onClick.AddListener([b] { DestroyImmediate(b->gameObject()); });
  b->onClick.AddListener([&after] { ++after; });  // still runs: the click began with it bound
  EXPECT_TRUE(UiTester::Tap("closeBtn"));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(GameObject::Find("Canvas/closeBtn"), nullptr);
}

TEST_F(UiFixture, RaycastAllListsTopMostFirst) {
  GameObject* back = Panel("back", kCenter, {400, 400});
  Panel("front", {200, 200}, {100, 100}, back->transform());  // centred on the back panel
  Panel("side", {100, 100}, {50, 50});
  // No frame has run since the panels were made, so the layout is brought up to date before rays
  // are cast.
  Canvas::ForceUpdateCanvases();
  std::vector<std::string> names;
  for (GameObject* o : EventSystem::Current()->RaycastAll(kCenter)) names.push_back(o->name());
  // A child is drawn over its parent, so front comes before back. The side panel spans only 75 to
  // 125 on both axes and is not hit.
  EXPECT_EQ(names, (std::vector<std::string>{"front", "back"}));
}

}  // namespace
