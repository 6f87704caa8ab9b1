// The crawler's verdicts on a tiny scene: a home page with a dead button, a
// button into a page nothing leads out of, a loading page that times out
// back home after 8 s, a settings page that covers home, a three-step guide
// whose Next closes it on the third tap, and a page nobody opens.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/CrawlFindings.h"
#include "app/CrawlReport.h"
#include "app/Crawler.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "scenes/UiKit.h"

namespace sph_app {
namespace {

using sph::GameObject;

// Hides its page and shows `back` once the page has been up for `seconds` of game time.
class TimeOut final : public sph::Component {
 public:
  float seconds = 8.0f;
  // May stay unset; the page then only hides itself.
  sph::Ref<GameObject> back;
  // Starts the count afresh each time the page is shown, so a second visit lasts the full time
  // too.
  void OnEnable() override { shownFor_ = 0; }
  void Update() override {
    shownFor_ += sph::Time::deltaTime();
    if (shownFor_ < seconds) return;
    gameObject()->SetActive(false);
    if (back) back->SetActive(true);
  }

 private:
  float shownFor_ = 0;
};

// Makes a tap hide one page and show another, in that order. Either may be null: the close button
// passes no page and only hides its own. The handler outlives this call, so it holds Refs and
// tests them at the time of the tap.
void Opens(GameObject* button, GameObject* page, GameObject* hide = nullptr) {
  sph::Ref<GameObject> p(page), h(hide);
  UiKit::OnClick(button, [p, h] {
    if (h) h->SetActive(false);
    if (p) p->SetActive(true);
  });
}

// The tests look pages and buttons up by the names given here, as in "Canvas/Home/deadBtn", so
// renaming one means changing the expectations too. Home is shown last and is the screen the crawl
// starts from.
void BuildFixture(sph::Engine&) {
  GameObject* canvas = sph::CreateUiObject("Canvas");
  canvas->AddComponent<sph::Canvas>();
  GameObject* home = UiKit::Page("Home", canvas);
  GameObject* trap = UiKit::Page("Trap", canvas);
  GameObject* loading = UiKit::Page("Loading", canvas);
  GameObject* settings = UiKit::Page("Settings", canvas);
  GameObject* guide = UiKit::Page("Guide", canvas);
  UiKit::Page("Unused", canvas);
  // Gets no click handler, which is what makes it dead.
  UiKit::MakeButton("deadBtn", home, {0.0f, 300.0f}, {200.0f, 100.0f});
  Opens(UiKit::MakeButton("trapBtn", home, {0.0f, 150.0f}, {200.0f, 100.0f}), trap, home);
  // The loading page has no button of its own; the TimeOut component added below is its only way
  // out.
  Opens(UiKit::MakeButton("loadBtn", home, {0.0f, 0.0f}, {200.0f, 100.0f}), loading, home);
  // Home is not hidden here, so both pages are up at once and settings lies on top.
  Opens(UiKit::MakeButton("settingsBtn", home, {0.0f, -150.0f}, {200.0f, 100.0f}), settings);
  Opens(UiKit::MakeButton("closeBtn", settings, {250.0f, 500.0f}, {100.0f, 100.0f}), nullptr, settings);
  Opens(UiKit::MakeButton("guideBtn", home, {0.0f, -300.0f}, {200.0f, 100.0f}), guide, home);
  sph::Text* step = UiKit::Label("step", guide, "1 / 3", {0.0f, 200.0f}, {300.0f, 80.0f});
  sph::Ref<GameObject> g(guide), h(home);
  // The handler keeps its own count, starting at 1. The first tap makes it 2 and shows "2 / 3",
  // the second shows "3 / 3", and the third makes it 4, which hides the guide and brings home
  // back.
  UiKit::OnClick(UiKit::MakeButton("nextBtn", guide, {0.0f, -300.0f}, {200.0f, 100.0f}), [g, h, step, n = 1]() mutable {
    if (++n <= 3) {
      step->text = std::to_string(n) + " / 3";
      return;
    }
    g->SetActive(false);
    h->SetActive(true);
  });
  auto* timeOut = loading->AddComponent<TimeOut>();
  timeOut->back = home;
  home->SetActive(true);
}

// Builds the whole start state anew: an empty store, a cleared quit flag and an engine of its own.
// The flag is static, so a quit asked for in an earlier game would otherwise carry over into this
// one.
bool StartFixture(CrawlGame& game, std::string&) {
  sph::Prefs::OpenInMemory();
  GameManager::quitRequested = false;
  game.engine = std::make_unique<sph::Engine>();
  game.input = std::make_shared<sph::ScriptedInput>();
  // The game and the engine share one input object, so taps scripted through game.input reach the
  // engine.
  game.engine->SetInputSource(game.input);
  game.engine->RegisterScene("Fixture", BuildFixture);
  game.engine->LoadSceneNow("Fixture");
  return true;
}

CrawlOptions Quick() {
  CrawlOptions o;
  // Must be longer than the 8 s time-out of the loading page, or a wait would end before the page
  // leaves.
  o.idleSeconds = 15.0;
  return o;
}

// The crawl runs once, on first use, and the tests share its result by const reference instead of
// each paying for a crawl.
const CrawlResult& FixtureCrawl() {
  static const CrawlResult r = Crawl("fixture", StartFixture, Quick());
  return r;
}

// Finds the screen where this page is the only one up, or gives -1. Settings is shown together
// with home and so does not match, which is why its test searches the page lists itself.
int ScreenShowing(const CrawlResult& r, const std::string& page) {
  for (size_t i = 0; i < r.screens.size(); ++i)
    if (r.screens[i].screen.pages == std::vector<std::string>{"Canvas/" + page}) return static_cast<int>(i);
  return -1;
}

TEST(Crawler, FindsTheDeadButtonTheDeadEndAndTheUnreachedPage) {
  const CrawlResult& r = FixtureCrawl();
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  const std::vector<const CrawlEdge*> dead = r.DeadControls();
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_EQ(dead[0]->action, "tap Canvas/Home/deadBtn");
  EXPECT_EQ(dead[0]->from, ScreenShowing(r, "Home"));

  const int trap = ScreenShowing(r, "Trap");
  ASSERT_GE(trap, 0);
  // Trap has no controls and no time-out, so it is the one screen with no way out; its path is the
  // single tap that leads there from home.
  EXPECT_EQ(r.DeadEnds(), std::vector<int>{trap});
  EXPECT_EQ(r.screens[static_cast<size_t>(trap)].path, std::vector<std::string>{"tap Canvas/Home/trapBtn"});

  // An unreached page is named by its scene, a space and its path.
  EXPECT_EQ(r.UnreachedPages(), std::vector<std::string>{"Fixture Canvas/Unused"});
}

TEST(Crawler, ATimeOutLeadsOutOfTheLoadingPage) {
  const CrawlResult& r = FixtureCrawl();
  const int loading = ScreenShowing(r, "Loading"), home = ScreenShowing(r, "Home");
  ASSERT_GE(loading, 0);
  // With no controls on the loading page, waiting is the only move the crawler can make there.
  const auto out = std::find_if(r.edges.begin(), r.edges.end(), [&](const CrawlEdge& e) { return e.from == loading; });
  ASSERT_NE(out, r.edges.end());
  EXPECT_EQ(out->action, "wait");
  EXPECT_EQ(out->to, home);
  EXPECT_FALSE(out->dead);
  // The loading page had been up for the tap's settling already; the wait
  // ran the rest of its 8 s, then the home page settled.
  EXPECT_GT(out->seconds, 8.0 - Quick().stableSeconds - 0.1);
  EXPECT_LT(out->seconds, 8.0 + Quick().stableSeconds);
}

TEST(Crawler, APageOverHomeCoversItsButtons) {
  const CrawlResult& r = FixtureCrawl();
  int settings = -1;
  for (size_t i = 0; i < r.screens.size(); ++i)
    if (std::count(r.screens[i].screen.pages.begin(), r.screens[i].screen.pages.end(), "Canvas/Settings"))
      settings = static_cast<int>(i);
  ASSERT_GE(settings, 0);
  // Home is still active underneath, but its buttons are covered and must not be listed as
  // controls.
  EXPECT_EQ(r.screens[static_cast<size_t>(settings)].screen.controls, std::vector<std::string>{"Canvas/Settings/closeBtn"});
  // From home: dead, trap, load, settings, guide.
  EXPECT_EQ(r.screens[static_cast<size_t>(ScreenShowing(r, "Home"))].screen.controls.size(), 5u);
}

TEST(Crawler, ANextTappedUntilItLeadsOutIsAWayOut) {
  const CrawlResult& r = FixtureCrawl();
  const int guide = ScreenShowing(r, "Guide"), home = ScreenShowing(r, "Home");
  ASSERT_GE(guide, 0);
  bool out = false;
  // The first two taps change only the step label, and the third one leaves. The crawler must
  // record this as one edge with the tap count in its action, not give the button up after the
  // first tap.
  for (const CrawlEdge& e : r.edges)
    if (e.from == guide && e.to == home) out = e.action == "tap Canvas/Guide/nextBtn (3 times)";
  EXPECT_TRUE(out);
}

TEST(Crawler, TheGraphIsTheSameHoweverManyWorkersRun) {
  CrawlOptions one = Quick(), three = Quick();
  one.jobs = 1;
  three.jobs = 3;
  // Comparing the dumped text checks the order of screens and edges too, so results must not
  // depend on which worker finishes first.
  EXPECT_EQ(CrawlReportJson({Crawl("fixture", StartFixture, one)}, {}).dump(),
            CrawlReportJson({Crawl("fixture", StartFixture, three)}, {}).dump());
}

TEST(Crawler, AStartThatFailsIsAnErrorNotAnEmptyGraph) {
  // A start function reports failure by returning false with a message. The crawl puts its own
  // name and the failed stage in front, and it must not report dead ends for a graph it never
  // built.
  const CrawlResult r = Crawl("broken", [](CrawlGame&, std::string& error) {
    error = "line 3: tap Start: no such control";
    return false;
  }, Quick());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "broken: the start state failed: line 3: tap Start: no such control");
  EXPECT_TRUE(r.DeadEnds().empty());
}

TEST(CrawlFindings, OnlyTheAllowListLetsAFindingPass) {
  CrawlAllowList allow;
  std::string error;
  // An entry is a kind, a subject and, after " -- ", a reason. The optional "with" part ties it to
  // a control that has to be on the same screen for the entry to hold.
  ASSERT_TRUE(allow.Parse("# the fixture\n"
                          "dead-control Canvas/Home/deadBtn with Canvas/Home/trapBtn -- a decoration\n"
                          "unreached Fixture Canvas/Unused -- kept for later\n",
                          "allow.txt", error))
      << error;
  // Passing true has the unreached page judged as well, which gives three findings: dead control,
  // dead end and unreached page. With false, further down, two are left.
  const std::vector<CrawlFinding> findings = CrawlFindings({FixtureCrawl()}, true, allow);
  ASSERT_EQ(findings.size(), 3u);
  for (const CrawlFinding& f : findings) {
    SCOPED_TRACE(f.kind + " " + f.subject);
    // The list has no entry for the dead end, so that finding alone must come back without a
    // reason.
    EXPECT_EQ(f.allowed.empty(), f.kind == "dead-end");
  }
  // A crawl of one start state does not judge the pages it did not show.
  EXPECT_EQ(CrawlFindings({FixtureCrawl()}, false, allow).size(), 2u);
  EXPECT_TRUE(allow.Unused(findings).empty());
  // Once the home page no longer shows the trap button, the dead button's entry excuses nothing.
  std::vector<CrawlFinding> mended = findings;
  // Emptying the control lists breaks the "with" condition of the first entry. The unreached entry
  // has no such condition and still counts as used.
  for (CrawlFinding& f : mended) f.controls.clear();
  EXPECT_EQ(allow.Unused(mended), std::vector<std::string>{"dead-control Canvas/Home/deadBtn with Canvas/Home/trapBtn"});
}

// Home with a title too wide for its box, and a button into a page whose two
// buttons overlap.
void BuildCramped(sph::Engine&) {
  GameObject* canvas = sph::CreateUiObject("Canvas");
  canvas->AddComponent<sph::Canvas>();
  GameObject* home = UiKit::Page("Home", canvas);
  GameObject* other = UiKit::Page("Other", canvas);
  UiKit::Label("title", home, "A title much too wide for its box", {0.0f, 400.0f}, {200.0f, 80.0f}, 40);
  Opens(UiKit::MakeButton("openBtn", home, {0.0f, 0.0f}, {200.0f, 100.0f}), other, home);
  Opens(UiKit::MakeButton("backBtn", other, {0.0f, 0.0f}, {200.0f, 100.0f}), home, other);
  // Both buttons are 200 wide, centred at 0 and 150. They cover -100 to 100 and 50 to 250 and so
  // share 50 across, and the full 100 in height.
  UiKit::MakeButton("helpBtn", other, {150.0f, 0.0f}, {200.0f, 100.0f});
  home->SetActive(true);
}

const CrawlResult& CrampedCrawl() {
  // Run once and shared, like the fixture crawl, with a scene of its own so that the counts in the
  // tests above are not disturbed.
  static const CrawlResult r = Crawl("cramped", [](CrawlGame& game, std::string&) {
    sph::Prefs::OpenInMemory();
    GameManager::quitRequested = false;
    game.engine = std::make_unique<sph::Engine>();
    game.input = std::make_shared<sph::ScriptedInput>();
    game.engine->SetInputSource(game.input);
    game.engine->RegisterScene("Cramped", BuildCramped);
    game.engine->LoadSceneNow("Cramped");
    return true;
  }, Quick());
  return r;
}

TEST(Crawler, NamesTheLayoutProblemsOfEachScreen) {
  const CrawlResult& r = CrampedCrawl();
  std::vector<std::string> layout;
  // helpBtn has no handler, so other kinds of finding can turn up here too; only the layout ones
  // matter.
  for (const CrawlFinding& f : CrawlFindings({r}, false, CrawlAllowList()))
    if (f.kind == "layout") layout.push_back(f.subject);
  // Sorting puts Home before Other whatever order the findings come in.
  std::sort(layout.begin(), layout.end());
  ASSERT_EQ(layout.size(), 2u);
  // Only the beginning is compared; the rest of the message is left open.
  EXPECT_EQ(layout[0].rfind("Canvas/Home: Canvas/Home/title: text ", 0), 0u) << layout[0];
  EXPECT_EQ(layout[1], "Canvas/Other: Canvas/Other/backBtn overlaps Canvas/Other/helpBtn by 50 x 100 px");
}

TEST(CrawlFindings, AnAllowListEntryNeedsAKnownKindASubjectAndAReason) {
  for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
           {"dead-button x -- y", "a.txt:1: 'dead-button' is not dead-control, dead-end, unreached or layout"},
           {"dead-end MainScene: x", "a.txt:1: the entry needs ' -- ' and the reason it is allowed"},
           {"\nunreached  --  why", "a.txt:2: the entry names no page"},
           {"dead-control Canvas/x --   ", "a.txt:1: the entry gives no reason"},
           {"dead-control Canvas/x with  -- why", "a.txt:1: 'with' names no control"}}) {
    CrawlAllowList allow;
    std::string error;
    EXPECT_FALSE(allow.Parse(text, "a.txt", error)) << text;
    EXPECT_EQ(error, why);
  }
}

TEST(CrawlReport, TheJsonHoldsTheGraphAndTheFindings) {
  const std::vector<CrawlFinding> findings = CrawlFindings({FixtureCrawl()}, true, CrawlAllowList());
  const nlohmann::json j = CrawlReportJson({FixtureCrawl()}, findings);
  EXPECT_EQ(j["screens"].size(), FixtureCrawl().screens.size());
  EXPECT_EQ(j["dead_controls"].size(), 1u);
  EXPECT_EQ(j["dead_ends"].size(), 1u);
  ASSERT_EQ(j["unreached_pages"].size(), 1u);
  EXPECT_EQ(j["unreached_pages"][0]["page"], "Fixture Canvas/Unused");
  // The findings were made with an empty allow list, so there is no reason to show and the field
  // is null.
  EXPECT_TRUE(j["unreached_pages"][0]["allowed"].is_null());
  const std::string html = CrawlReportHtml(j);
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("Fixture: Trap"), std::string::npos);
  // Compares the first place where "http" occurs with the place of the SVG namespace, which is a
  // name and not something a browser loads.
  EXPECT_EQ(html.find("http"), html.find("http://www.w3.org/2000/svg"));  // nothing to fetch
}

TEST(CrawlReport, TheHtmlListsTheLayoutProblemsUnderTheirScreen) {
  const std::vector<CrawlFinding> findings = CrawlFindings({CrampedCrawl()}, false, CrawlAllowList());
  const std::string html = CrawlReportHtml(CrawlReportJson({CrampedCrawl()}, findings));
  const size_t layout = html.find("<h2>Layout</h2>"), screens = html.find("<h2>Screens</h2>");
  ASSERT_NE(layout, std::string::npos);
  ASSERT_LT(layout, screens);
  // The search is confined to the layout section, because the screen names occur again in the
  // screen list.
  const std::string section = html.substr(layout, screens - layout);
  // Each screen's row opens with the screen, then its problem, marked as not allowed.
  const size_t other = section.find(">Cramped: Other</td><td>Canvas/Other: Canvas/Other/backBtn overlaps "
                                    "Canvas/Other/helpBtn by 50 x 100 px</td>");
  EXPECT_NE(other, std::string::npos) << section;
  const size_t home = section.find(">Cramped: Home</td><td>Canvas/Home: Canvas/Home/title: text ");
  EXPECT_NE(home, std::string::npos) << section;
  // Starts from whichever row comes first, so the order of the two screens does not matter.
  EXPECT_NE(section.find("not allowed", std::min(home, other)), std::string::npos);
  EXPECT_EQ(section.find("No text overflows"), std::string::npos);
  // The screen list counts each screen's problems.
  EXPECT_NE(html.find("Cramped: Other</td><td>2</td><td class=\"bad\">1</td>", screens), std::string::npos)
      << html.substr(screens);

  // Given no findings, the section keeps its heading and says in words that nothing was found; the
  // check above makes sure that sentence is absent when there are problems.
  const std::string clean = CrawlReportHtml(CrawlReportJson({FixtureCrawl()}, {}));
  EXPECT_NE(clean.find("<h2>Layout</h2>\n<p>No text overflows its box and no two controls overlap on any screen.</p>"),
            std::string::npos);
}

}  // namespace
}  // namespace sph_app
