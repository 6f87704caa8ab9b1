// The yes/no dialogs put up by UIUtil, the report-after-close page, the
// no-connection notice and the screen stack.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiTester.h"
#include "screens/PageDialog.h"
#include "screens/PageDialogOld.h"
#include "screens/PageDialogOldWifi.h"
#include "screens/PanelDialog.h"
#include "screens/PopupDialog.h"
#include "screens/Setting.h"
#include "screens/UICore.h"
#include "tests/screens/ScreensFixture.h"

using screentest::ScreensFixture;
using sph::GameObject;

namespace {

// Puts up the dialogs through UIUtil, presses their buttons and compares what is visible with the
// calls that were recorded. The three kinds named here are handled through their common base
// YesNoDialog, so one test body can loop over them; the order is Make, then Put, then a click.
// These dialogs run the caller's action before they hide, while PageDialog hides first and reports
// afterwards. The screen stack tests push and pop through the shared UICore, and run a frame
// before they look whether a closed screen is gone.
enum class Kind { POPUP, PAGE_OLD, PANEL };

// Make may be called several times in a test. It destroys nothing, and go and dialog then refer to
// the newest dialog.
struct DialogFixture : ScreensFixture {
  GameObject* go = nullptr;
  YesNoDialog* dialog = nullptr;
  std::vector<std::string> calls;

  YesNoDialog* Make(Kind kind) {
    go = Node(kind == Kind::POPUP ? "PopupExitDialog" : "PopupDialog");
    if (kind == Kind::POPUP) dialog = go->AddComponent<PopupDialog>();
    if (kind == Kind::PAGE_OLD) dialog = go->AddComponent<PageDialogOld>();
    if (kind == Kind::PANEL) dialog = go->AddComponent<PanelDialog>();
    dialog->yesBtn = ButtonNode("yesBtn", go);
    dialog->noBtn = ButtonNode("noBtn", go);
    dialog->title = Label("title", go);
    dialog->content = Label("content", go);
    // The cast gives null for a kind without a close button, so the field is filled just where it
    // exists.
    if (auto* closable = dynamic_cast<ClosableDialog*>(dialog)) closable->canCloseBtn = ButtonNode("closeBtn", go);
    // The scene binds the yes and no buttons of the two older dialogs.
    if (kind != Kind::PANEL) {
      // A panel dialog adds its own listeners, so binding it here as well could run one action
      // twice.
      sph::Ref<YesNoDialog> d(dialog);
      ButtonOf(dialog->yesBtn)->onClick.AddListener([d] { d->YesBtn(); });
      ButtonOf(dialog->noBtn)->onClick.AddListener([d] { d->NoBtn(); });
    }
    // Starting hidden means that a dialog seen active later was shown by Put.
    go->SetActive(false);
    return dialog;
  }

  // Visibility is read when the action runs, not when it is made, which tells whether the callback
  // came before or after the hide: a click on no adds "no while shown". The action holds this
  // fixture's address and must not outlive it.
  UIUtil::Action Record(std::string what) {
    return [this, what] { calls.push_back(what + (go->activeSelf() ? " while shown" : " while hidden")); };
  }

  // The popup call takes no close flag, so canClose has no effect for that kind.
  void Put(Kind kind, UIUtil::Action yes, UIUtil::Action no, bool canClose) {
    if (kind == Kind::POPUP) UIUtil::ShowDialog(go, "Info", "Do you want exit game ?", yes, no);
    if (kind == Kind::PAGE_OLD) UIUtil::ShowDialogPanelOld(go, "Info", "Do you want exit game ?", yes, no, canClose);
    if (kind == Kind::PANEL) UIUtil::ShowDialogPanel(go, "Info", "Do you want exit game ?", yes, no, canClose);
  }
  ClosableDialog* Closable() const { return dynamic_cast<ClosableDialog*>(dialog); }
};

TEST_F(DialogFixture, ButtonsShowExactlyForTheActionsGiven) {
  struct Case {
    Kind kind;
    bool yes, no, canClose;
  };
  // The fourth row, for example, gives no yes action but a no action and permission to close, so
  // the yes button must be hidden and the other two shown.
  const Case cases[] = {
      {Kind::POPUP, true, true, false},     {Kind::POPUP, true, false, false},  {Kind::POPUP, false, false, false},
      {Kind::PAGE_OLD, false, true, true},  {Kind::PAGE_OLD, true, true, false}, {Kind::PANEL, true, false, true},
      {Kind::PANEL, false, false, false},
  };
  for (const Case& c : cases) {
    Make(c.kind);
    // The nullptr becomes an empty action, and it is the empty action that hides a button.
    Put(c.kind, c.yes ? Record("yes") : nullptr, c.no ? Record("no") : nullptr, c.canClose);
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(dialog->title->text, "Info");
    EXPECT_EQ(dialog->content->text, "Do you want exit game ?");
    EXPECT_EQ(dialog->yesBtn->activeSelf(), c.yes);
    EXPECT_EQ(dialog->noBtn->activeSelf(), c.no);
    if (ClosableDialog* closable = Closable()) {
      EXPECT_EQ(closable->canCloseBtn->activeSelf(), c.canClose);
    }
  }
}

TEST_F(DialogFixture, ThePressRunsTheCallerFirstThenHides) {
  for (Kind kind : {Kind::POPUP, Kind::PAGE_OLD, Kind::PANEL}) {
    // The list is shared by all rounds, so the entries of the previous kind have to go.
    calls.clear();
    Make(kind);
    // A yes that puts the same dialog up again is undone by the hide that follows it.
    Put(kind, [this, kind] { calls.push_back("yes"); Put(kind, Record("again"), nullptr, false); }, Record("no"), false);
    ASSERT_TRUE(sph::UiTester::Click(ButtonOf(dialog->yesBtn)));
    // The press replaces the very action that is running, and the dialog has to withstand that.
    // The new "again" action is stored but not run by the same press, so one entry remains.
    EXPECT_EQ(calls, std::vector<std::string>{"yes"});
    EXPECT_FALSE(go->activeSelf());

    Put(kind, Record("yes"), Record("no"), false);
    ASSERT_TRUE(sph::UiTester::Click(ButtonOf(dialog->noBtn)));
    // Only the last entry is compared, because the list still holds the "yes" of the first press.
    EXPECT_EQ(calls.back(), "no while shown");
    EXPECT_FALSE(go->activeSelf());
  }
}

TEST_F(DialogFixture, ANewCallReplacesTheCallbacksOfTheDialogOnScreen) {
  Make(Kind::PAGE_OLD);
  Put(Kind::PAGE_OLD, Record("first yes"), Record("first no"), false);
  Put(Kind::PAGE_OLD, Record("second yes"), nullptr, false);
  EXPECT_FALSE(dialog->noBtn->activeSelf());
  // The direct call gets past the hidden button. It shows that the first no action itself is gone,
  // and not merely its button.
  dialog->NoBtn();  // an empty action does nothing
  sph::UiTester::Click(ButtonOf(dialog->yesBtn));
  EXPECT_EQ(calls, std::vector<std::string>{"second yes while shown"});
}

TEST_F(DialogFixture, TheCloseButtonOnlyHides) {
  for (Kind kind : {Kind::PAGE_OLD, Kind::PANEL}) {
    calls.clear();
    Make(kind);
    Put(kind, Record("yes"), nullptr, true);
    EXPECT_TRUE(dialog->yesBtn->activeSelf());
    EXPECT_FALSE(dialog->noBtn->activeSelf());
    sph::Button* close = ButtonOf(Closable()->canCloseBtn);
    // Counted because Put runs repeatedly on one dialog: listeners must not pile up, so there is
    // one while closing is allowed and none once it is not.
    ASSERT_EQ(close->onClick.ListenerCount(), 1u);
    sph::UiTester::Click(close);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(calls.empty());
    // Without the close button it keeps no listener.
    Put(kind, Record("yes"), nullptr, false);
    EXPECT_EQ(close->onClick.ListenerCount(), 0u);
    EXPECT_FALSE(Closable()->canCloseBtn->activeSelf());
  }
}

TEST_F(DialogFixture, PanelDialogBindsItsOwnButtonsOnceAndCapsItsFont) {
  Make(Kind::PANEL);
  dialog->content->resizeTextMaxSize = 20;
  Put(Kind::PANEL, Record("yes"), Record("no"), false);
  // The second call is the point of the test. If each showing added a listener, the count would be
  // 2 and a single click would record the yes twice.
  Put(Kind::PANEL, Record("yes"), Record("no"), false);
  EXPECT_EQ(dialog->content->resizeTextMaxSize, PanelDialog::CONTENT_MAX_FONT_SIZE);
  EXPECT_EQ(ButtonOf(dialog->yesBtn)->onClick.ListenerCount(), 1u);
  sph::UiTester::Click(ButtonOf(dialog->yesBtn));
  EXPECT_EQ(calls, std::vector<std::string>{"yes while shown"});
}

struct PageDialogFixture : ScreensFixture {
  // Members are initialised in the order they are declared, and page needs go, so the two must not
  // change places.
  GameObject* go = Node("PageDialog");
  PageDialog* page = go->AddComponent<PageDialog>();
  int yes = 0, no = 0;
  PageDialogFixture() {
    page->btnYes = ButtonNode("btnYes", go);
    page->btnNo = ButtonNode("btnNo", go);
    go->SetActive(false);
    page->ShowDialog([this] { ++yes; }, [this] { ++no; });
  }
};

TEST_F(PageDialogFixture, TheChoiceIsReportedOnceThePageHasClosed) {
  UIUtil::Show(go);
  // Stays -1 if the callback never runs, becomes 0 if it runs while the page is still active and 1
  // if the page is already hidden.
  int yesWhenHidden = -1;
  // Replaces the callback that the fixture's constructor set, so it has to count yes itself.
  page->yesCallback = [&] {
    ++yes;
    yesWhenHidden = go->activeSelf() ? 0 : 1;
  };
  sph::UiTester::Click(ButtonOf(page->btnYes));
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(yesWhenHidden, 1);
  EXPECT_EQ(no, 0);

  // Shown again the old choice is forgotten; a plain hide reports nothing.
  UIUtil::Show(go);
  UIUtil::Hide(go);
  EXPECT_EQ(yes, 1);
  UIUtil::Show(go);
  sph::UiTester::Click(ButtonOf(page->btnNo));
  EXPECT_EQ(no, 1);
}

TEST_F(PageDialogFixture, TearingThePageDownReportsNothing) {
  UIUtil::Show(go);
  // Sets the choice by hand, as if yes had been pressed while the page is still up. Destroying the
  // page must not pass for a close that reports it.
  page->clickedYes = true;
  sph::DestroyImmediate(go);
  EXPECT_EQ(yes, 0);
}

TEST_F(ScreensFixture, NoConnectionNoticeClosesOnceTheNetworkIsBack) {
  GameObject* go = Node("PageDialogOldWifi");
  go->AddComponent<PageDialogOldWifi>();
  sph::Network::SetReachable(false);
  Run(3.1);
  EXPECT_TRUE(go->activeSelf());
  sph::Network::SetReachable(true);
  // The first look comes 0.5 s after the network returns and the second after 1.1 s. The notice
  // has to close between the two, not at once.
  Run(0.5);
  EXPECT_TRUE(go->activeSelf());
  Run(0.6);
  EXPECT_FALSE(go->activeSelf());
}

// A screen that writes down what the stack does with it.
struct Recorder : BaseUI {
  // Must be set before the screen goes on the stack, since the hooks use it without a null check.
  std::vector<std::string>* log = nullptr;
  void OnPause() override { log->push_back(name() + " pause"); }
  void OnResume() override { log->push_back(name() + " resume"); }
  void OnStart() override { log->push_back(name() + " start"); }
  // The name is logged before the base class closes the screen. The base call has to stay, or this
  // override would replace the normal closing.
  void OnClose() override {
    log->push_back(name() + " close");
    BaseUI::OnClose();
  }
};

// The stack outlives a single test, so screens left by earlier ones are removed before the log is
// compared.
struct StackFixture : ScreensFixture {
  StackFixture() {
    while (UICore::Instance()->Count() > 0) UICore::Instance()->RemoveUI();
  }
  std::vector<std::string> log;
  Recorder* Screen(const std::string& name) {
    auto* r = Node(name)->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
};

TEST_F(StackFixture, PushPausesTheTopAndPopResumesTheOneBelow) {
  Recorder* a = Screen("a");
  Recorder* b = Screen("b");
  UICore::Instance()->AddUI(a);
  UICore::Instance()->AddUI(b);
  UICore::Instance()->AddUI(a);  // already on the stack
  UICore::Instance()->RemoveUI();
  engine.Frame(FRAME);
  UICore::Instance()->RemoveUI();
  UICore::Instance()->RemoveUI();  // empty: nothing
  engine.Frame(FRAME);
  // Six entries for seven calls: adding a again and removing from the empty stack leave no trace,
  // and when a closes there is nobody below to resume.
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a pause", "b start", "b close", "a resume", "a close"}));
  EXPECT_EQ(GameObject::Find("a"), nullptr) << "closing destroys the screen";
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(StackFixture, SettingCloseButtonPopsTheTop) {
  GameObject* go = Node("Setting");
  auto* setting = go->AddComponent<Setting>();
  setting->closeBtn = ButtonNode("closeBtn", go);
  UICore::Instance()->AddUI(setting);
  ASSERT_EQ(UICore::Instance()->Count(), 1u);
  sph::UiTester::Click(ButtonOf(setting->closeBtn));
  // The stack has shrunk before the test runs another frame; the object itself is looked for only
  // after one.
  EXPECT_EQ(UICore::Instance()->Count(), 0u);
  engine.Frame(FRAME);
  EXPECT_EQ(GameObject::Find("Setting"), nullptr);
}

}  // namespace
