/*
 * Feeds short scenario scripts to ParseScenario and checks what comes out: a list of commands
 * holding their kind, source line and arguments, or an error that begins with the offending line's
 * number. Good scripts are checked field by field, bad ones by the start of their message. The
 * last test goes one step further and hands parsed commands to a ScenarioRunner, once with no
 * screenshot handler and once with one, to see where a failing shot stops the run and how the
 * failure is worded.
 */
#include <gtest/gtest.h>

#include "app/ScenarioScript.h"

using sph_app::ParseScenario;
using sph_app::ScenarioCommand;
using K = ScenarioCommand::Kind;

TEST(ScenarioScriptTest, ReadsEveryCommandWithItsLine) {
  std::vector<ScenarioCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseScenario("# a comment\n\nwait 1.5\ntap PopupExitDialog/noBtn\npress 0.5 0.25\n"
                            "drag 0.1 0.2 0.9 0.2 0.75\nrelease\nkey back\nset GOLD 120\nset name Ann Lee\n"
                            "expect pref LEVEL 2\nexpect shown PlayPanel\nexpect hidden RateUsPanel\n"
                            "expect log level 2 won\nquit\n",
                            cmds, err))
      << err;
  // Asserted rather than expected, because the checks below index up to cmds[12] and would read
  // past the end of a shorter list.
  ASSERT_EQ(cmds.size(), 13u);
  EXPECT_EQ(cmds[0].kind, K::WAIT);
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
  EXPECT_EQ(cmds[1].name, "PopupExitDialog/noBtn");
  EXPECT_EQ(cmds[2].from, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(cmds[3].to, glm::vec2(0.9f, 0.2f));
  EXPECT_DOUBLE_EQ(cmds[3].seconds, 0.75);
  EXPECT_EQ(cmds[5].kind, K::KEY_BACK);
  EXPECT_EQ(cmds[7].value, "Ann Lee");  // a text value keeps its spaces
  EXPECT_EQ(cmds[8].kind, K::EXPECT_PREF);
  // The expected pref value stays text, though it looks like a number.
  EXPECT_EQ(cmds[8].value, "2");
  EXPECT_EQ(cmds[10].kind, K::EXPECT_HIDDEN);
  // What follows "expect log" is kept whole in name, spaces and digits included.
  EXPECT_EQ(cmds[11].name, "level 2 won");
  EXPECT_EQ(cmds[12].kind, K::QUIT);
  EXPECT_EQ(cmds[12].line, 15);
}

TEST(ScenarioScriptTest, ReadsWaitsWithATimeOutAndBallChecks) {
  struct Case {
    const char* line;
    K kind;
    // Empty here, and 0 in the fields below, means the line gives no such argument; the checks
    // then prove the parser left that field at its default.
    const char* name;
    double seconds;
    int ball;
  };
  for (const Case& c : std::vector<Case>{
           {"wait until shown PopupGameEndConfirmPanel 3", K::WAIT_UNTIL_SHOWN, "PopupGameEndConfirmPanel", 3, 0},
           {"wait until hidden PopupDialog/noBtn 0.5", K::WAIT_UNTIL_HIDDEN, "PopupDialog/noBtn", 0.5, 0},
           {"wait until finished 90", K::WAIT_UNTIL_FINISHED, "", 90, 0},
           {"wait until ad loaded death 5", K::WAIT_UNTIL_AD, "loaded", 5, 0},
           {"expect ball 256", K::EXPECT_BALL, "", 0, 256},
           {"expect on cube 2048", K::EXPECT_ON_CUBE, "", 0, 2048},
       }) {
    std::vector<ScenarioCommand> cmds;
    std::string err;
    // These lines have no newline at the end, so this also covers a script whose last line is
    // unterminated.
    ASSERT_TRUE(ParseScenario(c.line, cmds, err)) << c.line << ": " << err;
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, c.kind) << c.line;
    EXPECT_EQ(cmds[0].name, c.name) << c.line;
    EXPECT_DOUBLE_EQ(cmds[0].seconds, c.seconds) << c.line;
    EXPECT_EQ(cmds[0].ball, c.ball) << c.line;
  }
}

TEST(ScenarioScriptTest, ReadsTheAdNetworkTheAppAndTheScreenChecks) {
  std::vector<ScenarioCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseScenario("ads fill 0.25\nads watch early\nads show-error on\nnet off\napp pause\napp resume\n"
                            "expect text PopupDialog/title Ads error\nexpect toast Loading ads timeout\n"
                            "expect ad app_open\nexpect ad none\nexpect shown PanelSetting/title 設定 です\n",
                            cmds, err))
      << err;
  ASSERT_EQ(cmds.size(), 11u);
  // A text after the name: what the label reads in the run's language, spaces and all.
  EXPECT_EQ(cmds[10].kind, K::EXPECT_SHOWN);
  EXPECT_EQ(cmds[10].name, "PanelSetting/title");
  EXPECT_EQ(cmds[10].value, "設定 です");
  EXPECT_EQ(cmds[8].kind, K::EXPECT_AD);
  EXPECT_EQ(cmds[8].name, "app_open");
  EXPECT_EQ(cmds[0].kind, K::ADS);
  // The setting and its value are joined by '=' into name; value is not used for the check.
  EXPECT_EQ(cmds[0].name, "fill=0.25");
  EXPECT_EQ(cmds[2].name, "show-error=on");
  EXPECT_EQ(cmds[3].kind, K::NET);
  EXPECT_FALSE(cmds[3].on);
  EXPECT_EQ(cmds[4].kind, K::APP_PAUSE);
  EXPECT_EQ(cmds[5].kind, K::APP_RESUME);
  EXPECT_EQ(cmds[6].kind, K::EXPECT_TEXT);
  EXPECT_EQ(cmds[6].name, "PopupDialog/title");
  // The first word after "expect text" names the control and the rest is the text, whereas a toast
  // has no control, so its full text lands in name.
  EXPECT_EQ(cmds[6].value, "Ads error");
  EXPECT_EQ(cmds[7].kind, K::EXPECT_TOAST);
  EXPECT_EQ(cmds[7].name, "Loading ads timeout");
}

// Covers missing, surplus and malformed arguments as well as values out of range. A zero time-out
// is refused, not taken as "at once". For balls, 3 and 12 are no powers of two, while 1 and 4096
// are powers of two outside the accepted range; 2048 passes in the test above.
TEST(ScenarioScriptTest, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* script;
    // Just the start of the message, so the wording after it can change without breaking the
    // table.
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {"wait\n", "line 1: wait"},
           {"wait -1\n", "line 1: wait"},
           {"wait 2s\n", "line 1: wait"},
           {"# ok\ntap\n", "line 2: tap"},
           {"press 0.5\n", "line 1: press"},
           {"press 1.5 0.5\n", "line 1: press"},
           {"drag 0 0 1 1\n", "line 1: drag"},
           {"drag 0 0 1 1 -2\n", "line 1: drag"},
           {"release now\n", "line 1: release"},
           {"key home\n", "line 1: key"},
           {"set GOLD\n", "line 1: set"},
           {"expect pref LEVEL\n", "line 1: expect pref"},
           {"expect shown\n", "line 1: expect shown"},
           {"expect hidden RateUsPanel Later\n", "line 1: expect hidden takes a name only"},
           {"expect seen X\n", "line 1: expect knows"},
           {"wait 1\n\njump 3\n", "line 3: unknown command 'jump'"},
           {"wait until shown PlayPanel\n", "line 1: wait until shown"},
           {"wait until shown 3\n", "line 1: wait until shown"},
           {"wait until hidden X 0\n", "line 1: wait until hidden"},
           {"wait until finished\n", "line 1: wait until finished"},
           {"wait until finished soon 3\n", "line 1: wait until finished"},
           {"wait until seen X 3\n", "line 1: wait until knows"},
           {"wait until ad loaded 3\n", "line 1: wait until ad needs"},
           {"wait until ad loaded death\n", "line 1: wait until ad needs"},
           {"expect ball 3\n", "line 1: expect ball"},
           {"expect ball 4096\n", "line 1: expect ball"},
           {"expect ball 1\n", "line 1: expect ball"},
           {"expect on 32\n", "line 1: expect on"},
           {"expect on cube 12\n", "line 1: expect on"},
           {"expect text PlayPanel\n", "line 1: expect text"},
           {"expect toast\n", "line 1: expect toast"},
           {"ads fill maybe\n", "line 1: ads"},
           {"ads latency\n", "line 1: ads"},
           {"ads watch full early\n", "line 1: ads"},
           {"ads net off\n", "line 1: the network"},
           {"net maybe\n", "line 1: net"},
           {"app quit\n", "line 1: app"},
           {"expect ad banner\n", "line 1: expect ad"},
       }) {
    std::vector<ScenarioCommand> cmds;
    std::string err;
    EXPECT_FALSE(ParseScenario(c.script, cmds, err)) << c.script;
    // rfind with position 0 can match at the very start and nowhere else: it gives 0 when err
    // begins with the text and npos otherwise.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.script << " -> " << err;
  }
}

#include "app/ScenarioRunner.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

// `shot FILE.png` is read like any line; a run without a window refuses the
// script before its first line, naming the shot's line, and a window run
// hands the file to the window.
TEST(ScenarioScriptTest, ShotsNeedAPngAndAWindow) {
  std::vector<ScenarioCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseScenario("wait 1\n# the home page\nshot docs/home page.PNG\n", cmds, err)) << err;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[1].kind, K::SHOT);
  // The path runs to the end of the line, so it may hold a space, and the extension matches in
  // upper case too.
  EXPECT_EQ(cmds[1].name, "docs/home page.PNG");
  // No path, another extension, and an extension with no file name before it.
  for (const char* bad : {"shot\n", "shot home.jpg\n", "shot .png\n"}) {
    EXPECT_FALSE(ParseScenario(bad, cmds, err)) << bad;
    EXPECT_EQ(err.rfind("line 1: shot needs a FILE.png", 0), 0u) << bad << " -> " << err;
  }

  // cmds still holds what earlier calls left in it, so the checks below also rely on ParseScenario
  // starting from an empty list.
  ASSERT_TRUE(ParseScenario("wait 1\nshot a.png\n", cmds, err)) << err;
  sph::LogCapture log;
  sph::Engine engine;
  // Its shot handler is left unset, which is what makes this runner count as having no window.
  sph_app::ScenarioRunner headless(engine, 1.0 / 60.0, std::make_shared<sph::ScriptedInput>(), log);
  std::string failure;
  EXPECT_FALSE(headless.Run(cmds, failure));
  EXPECT_EQ(failure.rfind("line 2: shot a.png: screenshots need the window", 0), 0u) << failure;
  // Had the script started, "wait 1" at 1/60 s a frame would have advanced the count by about 60
  // before the shot was reached.
  EXPECT_EQ(sph::Time::frameCount(), 0u) << "refused before anything ran";

  sph_app::ScenarioRunner windowed(engine, 1.0 / 60.0, std::make_shared<sph::ScriptedInput>(), log);
  std::vector<std::string> shots;
  // The handler returns whether the shot succeeded: true for a.png, when the list holds one path,
  // and false for b.png, when it holds two. It fills in a reason both times, so the runner must go
  // by the return value.
  windowed.shot = [&](const std::string& path, std::string& why) {
    shots.push_back(path);
    why = "disk full";
    return shots.size() < 2;
  };
  ASSERT_TRUE(ParseScenario("shot a.png\nshot b.png\n", cmds, err)) << err;
  EXPECT_FALSE(windowed.Run(cmds, failure));
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
  // The failure joins the script line, the command and the handler's reason; a.png's success left
  // no trace in it.
  EXPECT_EQ(failure, "line 2: shot b.png: disk full");
}
