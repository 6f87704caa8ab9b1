// Finding controls by path or name, and tapping them as the player would.
#include "platform/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTester.h"
#include "tests/ui/UiFixture.h"

using namespace sph;
using uitest::UiFixture;

namespace {

struct DialogsFixture : UiFixture {
  int exitNo = 0, otherNo = 0;
  GameObject* exitDialog = nullptr;
  GameObject* otherDialog = nullptr;
  DialogsFixture() {
    exitDialog = Panel("PopupExitDialog", {360, 900}, {600, 300});
    MakeButton("noBtn", {450, 100}, {200, 100}, &exitNo, exitDialog->transform());
    otherDialog = Panel("PopupDialog", {360, 400}, {600, 300});
    MakeButton("noBtn", {450, 100}, {200, 100}, &otherNo, otherDialog->transform());
  }
};

TEST_F(DialogsFixture, PathPicksTheButtonAndAShownOneBeatsAHiddenOne) {
  EXPECT_TRUE(UiTester::Tap("PopupExitDialog/noBtn"));
  EXPECT_TRUE(UiTester::Tap("/Canvas/PopupDialog/noBtn"));
  EXPECT_EQ(exitNo, 1);
  EXPECT_EQ(otherNo, 1);
  otherDialog->SetActive(false);
  EXPECT_TRUE(UiTester::Tap("noBtn"));
  EXPECT_EQ(exitNo, 2);
}

TEST_F(DialogsFixture, UnusableNamesTapNothing) {
  LogCapture log;
  EXPECT_FALSE(UiTester::Tap("noBtn"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ambiguous"));
  EXPECT_FALSE(UiTester::Tap("PopupExitDialog/yesBtn"));
  EXPECT_FALSE(UiTester::Tap("/PopupExitDialog/noBtn")) << "not a scene root";
  exitDialog->SetActive(false);
  EXPECT_FALSE(UiTester::Tap("PopupExitDialog/noBtn"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not shown"));
  EXPECT_EQ(exitNo + otherNo, 0);
}

TEST_F(DialogsFixture, CoveredButtonDoesNotFireButClickInvokesIt) {
  Panel("fullLoading", {360, 640}, {720, 1280});
  EXPECT_FALSE(UiTester::Tap("PopupExitDialog/noBtn"));
  EXPECT_TRUE(UiTester::Click("PopupExitDialog/noBtn"));
  EXPECT_EQ(exitNo, 1);
}

TEST(UiTesterWithoutInput, InstallsItsOwnPointer) {
  Engine engine;
  GameObject* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* o = CreateUiObject("btnPlay", canvas->transform());
  o->AddComponent<Image>();
  int clicks = 0;
  o->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(UiTester::Tap("btnPlay"));
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(dynamic_cast<ScriptedInput*>(engine.GetInputSource()), nullptr);
}

TEST_F(UiFixture, FindControlByKind) {
  GameObject* rate = Panel("rate", {360, 640}, {400, 40});
  Slider* s = rate->AddComponent<Slider>();
  EXPECT_EQ(UiTester::FindControl<Slider>("rate"), s);
  EXPECT_EQ(UiTester::FindButton("rate"), nullptr);
  EXPECT_EQ(UiTester::FindControl("Canvas/rate"), rate);
}

TEST_F(DialogsFixture, AFoundPathFollowsRenamesMovesAndDestroys) {
  LogCapture log;  // the ambiguous lookup below says so
  // Looked up again and again, as a bot does every frame, while the
  // interface changes between the lookups.
  EXPECT_EQ(UiTester::FindControl("PopupDialog"), otherDialog);
  otherDialog->SetName("PopupDialogOld");
  EXPECT_EQ(UiTester::FindControl("PopupDialog"), nullptr);
  EXPECT_EQ(UiTester::FindControl("PopupDialogOld"), otherDialog);
  // Moved under the exit dialog: the path from the canvas no longer names it.
  GameObject* noBtn = UiTester::FindControl("PopupDialogOld/noBtn");
  ASSERT_NE(noBtn, nullptr);
  noBtn->transform()->SetParent(exitDialog->transform());
  EXPECT_EQ(UiTester::FindControl("PopupDialogOld/noBtn"), nullptr);
  EXPECT_EQ(UiTester::FindControl("/Canvas/PopupExitDialog/noBtn"), nullptr) << "two of them now: ambiguous";
  // A new one made, then destroyed.
  GameObject* made = Panel("PopupDialog", {360, 400}, {600, 300});
  EXPECT_EQ(UiTester::FindControl("PopupDialog"), made);
  DestroyImmediate(made);
  EXPECT_EQ(UiTester::FindControl("PopupDialog"), nullptr);
  // Hidden, it is still found while no shown one shares its name.
  otherDialog->SetActive(false);
  EXPECT_EQ(UiTester::FindControl("PopupDialogOld"), otherDialog);
}

}  // namespace
