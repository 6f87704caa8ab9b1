// Toggle groups keep at most one toggle on, and exactly one unless they allow none.
#include <string>
#include <vector>

#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTester.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

// Three toggles in one group, with `toggles` and `marks` sharing the same index. Each test calls
// Build first, since the group and both lists are empty until then.
struct GroupFixture : UiFixture {
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<Image*> marks;
  std::vector<std::string> events;  // "index:on|off" in the order they came

  // Pass -1 as `onIndex` to start with every toggle off.
  void Build(bool allowSwitchOff, int onIndex) {
    GameObject* row = CreateUiObject("dots", Root());
    // A row covering the screen makes the toggles' positions equal screen positions, which Click
    // relies on: toggle 2 is tapped at (500, 100).
    row->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});  // the whole screen
    row->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    group = row->AddComponent<ToggleGroup>();
    group->allowSwitchOff = allowSwitchOff;
    for (int i = 0; i < 3; ++i) {
      GameObject* o = Panel("toggle_" + std::to_string(i), {100.0f + 200 * i, 100}, {100, 100}, row->transform());
      Toggle* t = o->AddComponent<Toggle>();
      Image* mark = CreateUiObject("mark", o->transform())->AddComponent<Image>();
      mark->raycastTarget = false;
      t->graphic = mark;
      // The state is set silently and the listener added last, so `events` leaves out this setup.
      t->SetIsOnWithoutNotify(i == onIndex);
      t->SetGroup(group);
      t->onValueChanged.AddListener([this, i](bool on) { events.push_back(std::to_string(i) + (on ? ":on" : ":off")); });
      toggles.push_back(t);
      marks.push_back(mark);
    }
    engine.RunFrames(1);  // the group's Start
  }
  std::vector<bool> States() const {
    std::vector<bool> s;
    for (const Toggle* t : toggles) s.push_back(t->isOn());
    return s;
  }
  void Click(int i) { TapAt({100.0f + 200 * i, 100}); }
};

TEST_F(GroupFixture, ClickingAnotherToggleMovesTheSelection) {
  Build(false, 0);
  Click(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // The order matters: the old toggle reports off before the new one reports on.
  EXPECT_EQ(events, (std::vector<std::string>{"0:off", "2:on"}));
  EXPECT_EQ(marks[0]->rendererAlpha, 0.0f);
  EXPECT_EQ(marks[2]->rendererAlpha, 1.0f);
}

TEST_F(GroupFixture, LastToggleStaysOnUnlessTheGroupAllowsNone) {
  Build(false, 1);
  Click(1);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(events.empty());
  // The rule binds code as well as clicks: the last toggle on refuses to go off.
  toggles[1]->SetIsOn(false);
  EXPECT_TRUE(toggles[1]->isOn());

  // The flag takes effect on the next click, without rebuilding the group.
  group->allowSwitchOff = true;
  Click(1);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(events, std::vector<std::string>{"1:off"});
}

TEST_F(GroupFixture, AllOffThenOneOn) {
  Build(false, 0);
  // This call empties the group even though allowSwitchOff is false.
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  ASSERT_EQ(group->ActiveToggles().size(), 1u);
  EXPECT_EQ(group->ActiveToggles()[0], toggles[2]);
}

TEST_F(GroupFixture, StartTurnsTheFirstOnWhenNoneIs) {
  // No index equals -1, so all three are off until the frame at the end of Build runs the group's
  // Start.
  Build(false, -1);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(GroupFixture, HiddenToggleLeavesTheGroup) {
  Build(false, 0);
  // Deactivating takes the toggle out of the group but keeps its own state, so toggles 0 and 1
  // both end up on.
  toggles[0]->gameObject()->SetActive(false);
  EXPECT_EQ(group->Toggles().size(), 2u);
  toggles[1]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->isOn()) << "a hidden toggle is not switched by the group";
}

// A new toggle starts on, so the first tap reports false. Without a group nothing stops it going
// off, and the third tap is ignored because the toggle is no longer interactable.
TEST_F(UiFixture, LoneToggleFlipsOnEachClick) {
  GameObject* o = Panel("Sound", {360, 640}, {100, 100});
  Toggle* t = o->AddComponent<Toggle>();
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  TapAt({360, 640});
  TapAt({360, 640});
  t->SetInteractable(false);
  TapAt({360, 640});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
