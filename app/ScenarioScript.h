#pragma once
// The scenario language of `--script FILE`: one command a line, `#` starts a
// comment line, blank lines are skipped. Positions are screen fractions,
// 0 … 1 from the left and from the bottom.
//
//   wait SECONDS                 run the game for this long
//   wait until shown NAME SECS   run until the object is shown; fails after SECS
//   wait until hidden NAME SECS  run until the object is hidden or absent
//   wait until finished SECS     run until the ball has come to rest on the
//                                finish stair (the run stopped past the line)
//   wait until ad EVENT SLOT SECS run until the ad network raises EVENT (loaded,
//                                opening, closed, failed_to_show …) for SLOT (the
//                                ad's placement: death, level, shop, guide …) and
//                                stop after that very frame, so the next line acts
//                                between it and the game's answer in the next frame
//   tap NAME-OR-PATH             tap a button ("PopupExitDialog/noBtn" or "PlayBtn")
//   show NAME-OR-PATH            show a hidden page, as a control bound in the scene
//                                would (a page nothing in the scene shows by itself)
//   press X Y                    put the finger down
//   drag X1 Y1 X2 Y2 SECONDS     finger down at X1 Y1 (unless already down),
//                                slide to X2 Y2 over SECONDS, stay down
//   release                      lift the finger
//   key back                     the Back key
//   set KEY VALUE                write a setting (a whole number is stored as one)
//   expect pref KEY VALUE        the setting holds VALUE
//   expect shown NAME [TEXT]     the object is shown; with TEXT (the rest of the line),
//                                its Text also reads TEXT as the player sees it: in the
//                                run's language (--lang, the settings' "language", the
//                                environment), where `expect text` reads the English id
//   expect hidden NAME           the object is hidden or absent
//   expect clear NAME            the control is shown whole: on the screen, clear of
//                                the banner's strip, its centre not covered
//   expect log TEXT              some log line so far contains TEXT
//   expect ball VALUE            the player's ball is worth VALUE (2 … 2048)
//   expect on cube VALUE         the player's ball touches the finish cube VALUE
//                                and none above it
//   expect text PATH TEXT        the Text under PATH shows TEXT (the rest of the line)
//   expect toast TEXT            that toast is on screen now, or was shown in the last 3 s
//   expect ad FORMAT [SLOT]|none a full-screen ad of FORMAT (interstitial, rewarded,
//                                rewarded_interstitial, app_open), for SLOT when given
//                                (the ad's placement: death, level, app_open …), is playing;
//                                or none is
//   expect banner [none]         a banner is loaded and shown (none: no banner is)
//   ads fill always|never|P      the simulated ad network fills every, no or a P share of loads
//   ads latency S                seconds from a load request to its answer
//   ads length S                 seconds a full-screen ad plays
//   ads watch full|early|S       the user watches to the end, closes early, or after S seconds
//   ads show-error on|off        every show fails
//   net on|off                   the device's network reachability
//   app pause                    the app goes to the background (the scene stops stepping;
//   app resume                   `wait` still measures real time) … and comes back
//   shot FILE.png                save the frame on screen as PNG (window runs
//                                only; a relative path is from the current folder)
//   quit                         stop here (success)
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sph_app {

struct ScenarioCommand {
  enum class Kind { WAIT, WAIT_UNTIL_SHOWN, WAIT_UNTIL_HIDDEN, WAIT_UNTIL_FINISHED, WAIT_UNTIL_AD, TAP, SHOW, PRESS, DRAG, RELEASE,
                    KEY_BACK, SET, EXPECT_PREF, EXPECT_SHOWN, EXPECT_HIDDEN, EXPECT_CLEAR, EXPECT_LOG, EXPECT_BALL, EXPECT_ON_CUBE,
                    EXPECT_TEXT, EXPECT_TOAST, EXPECT_AD, EXPECT_BANNER, ADS, NET, APP_PAUSE, APP_RESUME, SHOT, QUIT };
  Kind kind = Kind::WAIT;
  int line = 0;         // 1-based line of the script
  double seconds = 0;   // WAIT, DRAG; WAIT_UNTIL_*: the time-out
  glm::vec2 from{0.0f}; // PRESS, DRAG: screen fractions
  glm::vec2 to{0.0f};   // DRAG
  std::string name;     // TAP, SHOW, EXPECT_SHOWN/HIDDEN, WAIT_UNTIL_SHOWN/HIDDEN, EXPECT_TEXT: control;
                        // WAIT_UNTIL_AD: the ad event;
                        // SET, EXPECT_PREF: key; EXPECT_LOG, EXPECT_TOAST: text; ADS: "KEY=VALUE";
                        // SHOT: the file
  std::string value;    // SET, EXPECT_PREF, EXPECT_TEXT, EXPECT_SHOWN (the text read, empty for none); EXPECT_AD: the slot, empty for any; WAIT_UNTIL_AD: the slot
  bool on = false;      // NET; EXPECT_BANNER: one is wanted
  int ball = 0;         // EXPECT_BALL, EXPECT_ON_CUBE: a ball value
};

// Parses a whole script. On the first bad line: false, and `error` reads
// "line N: what is wrong".
bool ParseScenario(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error);

}  // namespace sph_app
