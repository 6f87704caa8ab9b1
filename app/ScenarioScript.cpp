/*
 * Turns the text of a scenario script into a list of typed commands and stops at the first line it
 * can't read. A line is trimmed, split into its leading word and the remainder, and matched
 * against a chain of keywords; a branch checks its arguments and fills in the fields its command
 * kind uses. The helpers ahead of the parser do the splitting and the number checks and share no
 * state. Nothing is run here: object names, setting keys and file names are kept as text and not
 * looked up.
 */
#include "app/ScenarioScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/sdk/AdNetwork.h"

namespace sph_app {

namespace {

// The carriage return counts as blank, so a script with CRLF line ends parses like one with LF.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  // A string of blanks only has no first character to cut from; substr would throw on npos.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string FirstWord(const std::string& s, std::string& rest) {
  // `s` must come in trimmed, or a leading blank would give an empty word. `rest` must be another
  // string than `s`, since it is written before the word is cut out.
  size_t sp = s.find_first_of(" \t");
  if (sp == std::string::npos) {
    rest.clear();
    return s;
  }
  rest = Trim(s.substr(sp));
  return s.substr(0, sp);
}

// Accepts a word only when strtod consumes all of it, so "3s" fails, and only finite values, so
// "inf" and "nan" fail too. `out` may be overwritten even when the result is false.
bool ToNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

// Exactly `n` numbers in `rest`.
bool Numbers(const std::string& rest, size_t n, std::vector<double>& out) {
  std::istringstream in(rest);
  std::string w;
  out.clear();
  // A word that is no number fails the whole list at once; a wrong count shows only after the
  // loop. Callers index `out` only after a true result.
  while (in >> w) {
    double d = 0;
    if (!ToNumber(w, d)) return false;
    out.push_back(d);
  }
  return out.size() == n;
}

bool Fraction(double d) { return d >= 0.0 && d <= 1.0; }

// One of 2, 4 … 2048.
bool BallValue(const std::string& word, int& out) {
  double d = 0;
  // The range is checked before the cast, so the conversion to int can't overflow.
  if (!ToNumber(word, d) || d < 2 || d > 2048 || d != std::floor(d)) return false;
  out = static_cast<int>(d);
  // A power of two has a single bit set: 8 & 7 is 0 and passes, 6 & 5 is 4 and fails. `out` holds
  // the refused number in that case.
  return (out & (out - 1)) == 0;
}

// Splits off the last word; `rest` is what comes before it, trimmed.
std::string LastWord(const std::string& s, std::string& rest) {
  // A single word counts as the last word and leaves `rest` empty. As with FirstWord, `s` must be
  // trimmed and `rest` a separate string.
  size_t sp = s.find_last_of(" \t");
  if (sp == std::string::npos) {
    rest.clear();
    return s;
  }
  rest = Trim(s.substr(0, sp));
  return s.substr(sp + 1);
}

}  // namespace

bool ParseScenario(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error) {
  // After a failure `out` still holds the commands parsed before the bad line, so callers must go
  // by the result. `error` is not touched on success.
  out.clear();
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(lines, raw)) {
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNo;
    std::string line = Trim(raw);
    // `#` starts a comment only as the first character after trimming; further along it belongs to
    // the argument.
    if (line.empty() || line[0] == '#') continue;
    std::string rest;
    std::string word = FirstWord(line, rest);
    ScenarioCommand c;
    c.line = lineNo;
    std::vector<double> n;
    using K = ScenarioCommand::Kind;
    if (word == "wait" && rest.rfind("until", 0) == 0) {
      std::string afterUntil, arg;
      FirstWord(rest, afterUntil);  // "until"
      std::string what = FirstWord(afterUntil, arg);
      std::string target;
      // The time-out is taken from the end, so the name may contain blanks: "Play Btn 5" gives the
      // target "Play Btn" and 5 seconds. A lone "5" leaves the target empty, which the branches
      // below check.
      const std::string secs = LastWord(arg, target);
      double limit = 0;
      // A time-out of 0 is refused here, while a plain `wait 0` is allowed.
      const bool timed = !secs.empty() && ToNumber(secs, limit) && limit > 0;
      if (what == "shown" || what == "hidden") {
        if (!timed || target.empty())
          return fail("wait until " + what + " needs a name and a time-out in seconds > 0, not '" + arg + "'");
        c.kind = what == "shown" ? K::WAIT_UNTIL_SHOWN : K::WAIT_UNTIL_HIDDEN;
        c.name = target;
      } else if (what == "ad") {
        std::string slot;
        // With the time-out already gone, "closed death 10" has become "closed death": the event,
        // then the slot.
        const std::string event = FirstWord(target, slot);
        if (!timed || event.empty() || slot.empty() || slot.find(' ') != std::string::npos)
          return fail("wait until ad needs an event, a slot and a time-out in seconds > 0, not '" + arg + "'");
        c.kind = K::WAIT_UNTIL_AD;
        c.name = event;
        c.value = slot;
      } else if (what == "finished") {
        // Here the time-out must stand alone, so any word in front of it is an error.
        if (!timed || !target.empty()) return fail("wait until finished needs a time-out in seconds > 0, not '" + arg + "'");
        c.kind = K::WAIT_UNTIL_FINISHED;
      } else {
        return fail("wait until knows shown, hidden, ad and finished, not '" + what + "'");
      }
      c.seconds = limit;
    } else if (word == "wait") {
      // Numbers runs first, so `n[0]` exists by the time it is read; press and drag rely on the
      // same order.
      if (!Numbers(rest, 1, n) || n[0] < 0) return fail("wait needs seconds >= 0, not '" + rest + "'");
      c.kind = K::WAIT;
      c.seconds = n[0];
    } else if (word == "tap") {
      if (rest.empty()) return fail("tap needs the name or path of a control");
      c.kind = K::TAP;
      c.name = rest;
    } else if (word == "show") {
      if (rest.empty()) return fail("show needs the name or path of a page");
      c.kind = K::SHOW;
      c.name = rest;
    } else if (word == "press") {
      if (!Numbers(rest, 2, n) || !Fraction(n[0]) || !Fraction(n[1]))
        return fail("press needs X Y as screen fractions 0..1, not '" + rest + "'");
      c.kind = K::PRESS;
      c.from = {n[0], n[1]};
    } else if (word == "drag") {
      if (!Numbers(rest, 5, n) || !Fraction(n[0]) || !Fraction(n[1]) || !Fraction(n[2]) || !Fraction(n[3]) ||
          n[4] < 0)
        return fail("drag needs X1 Y1 X2 Y2 as screen fractions 0..1 and seconds >= 0, not '" + rest + "'");
      c.kind = K::DRAG;
      c.from = {n[0], n[1]};
      c.to = {n[2], n[3]};
      c.seconds = n[4];
    } else if (word == "release") {
      if (!rest.empty()) return fail("release takes nothing, not '" + rest + "'");
      c.kind = K::RELEASE;
    } else if (word == "key") {
      if (rest != "back") return fail("key knows only 'back', not '" + rest + "'");
      c.kind = K::KEY_BACK;
    } else if (word == "set") {
      std::string value;
      // Only the key is a single word; the value is the rest of the line, inner blanks included.
      c.name = FirstWord(rest, value);
      if (c.name.empty() || value.empty()) return fail("set needs KEY VALUE");
      c.kind = K::SET;
      c.value = value;
    } else if (word == "expect") {
      std::string arg;
      std::string what = FirstWord(rest, arg);
      if (what == "pref") {
        std::string value;
        c.name = FirstWord(arg, value);
        if (c.name.empty() || value.empty()) return fail("expect pref needs KEY VALUE");
        c.kind = K::EXPECT_PREF;
        c.value = value;
      } else if (what == "shown" || what == "hidden") {
        if (arg.empty()) return fail("expect " + what + " needs a name");
        c.kind = what == "shown" ? K::EXPECT_SHOWN : K::EXPECT_HIDDEN;
        c.name = arg;
        // Replaces the name set above with its first word and moves the rest to `value`. A name
        // with blanks therefore can't be used here, though `wait until shown` takes one.
        if (what == "shown") c.name = FirstWord(arg, c.value);  // an optional text after the name
        else if (arg.find_first_of(" \t") != std::string::npos)
          return fail("expect hidden takes a name only, not '" + arg + "'");
      } else if (what == "clear") {
        if (arg.empty()) return fail("expect clear needs a name");
        c.kind = K::EXPECT_CLEAR;
        c.name = arg;
      } else if (what == "log") {
        if (arg.empty()) return fail("expect log needs a text");
        c.kind = K::EXPECT_LOG;
        c.name = arg;
      } else if (what == "ball") {
        if (!BallValue(arg, c.ball)) return fail("expect ball needs a ball value 2 … 2048, not '" + arg + "'");
        c.kind = K::EXPECT_BALL;
      } else if (what == "on") {
        std::string value;
        // FirstWord fills `value` before BallValue reads it; `||` guarantees that order.
        if (FirstWord(arg, value) != "cube" || !BallValue(value, c.ball))
          return fail("expect on needs 'cube' and a ball value 2 … 2048, not '" + arg + "'");
        c.kind = K::EXPECT_ON_CUBE;
      } else if (what == "text") {
        std::string text;
        c.name = FirstWord(arg, text);
        if (c.name.empty() || text.empty()) return fail("expect text needs PATH TEXT");
        c.kind = K::EXPECT_TEXT;
        c.value = text;
      } else if (what == "ad") {
        std::string slot;
        const std::string format = FirstWord(arg, slot);
        // `none` is accepted by this test only without a slot.
        bool known = format == "none" && slot.empty();
        // Starts at 1, so the format with value 0 is not offered as a name.
        for (int f = 1; f < sph::AD_FORMAT_COUNT; ++f)
          known |= format == sph::AdFormatName(static_cast<sph::AdFormat>(f));
        if (!known || slot.find_first_of(" \t") != std::string::npos)
          return fail("expect ad needs interstitial, rewarded, rewarded_interstitial or app_open and an optional slot, or none, not '" + arg + "'");
        c.kind = K::EXPECT_AD;
        c.name = format;
        c.value = slot;
      } else if (what == "banner") {
        if (!arg.empty() && arg != "none") return fail("expect banner takes nothing or 'none', not '" + arg + "'");
        c.kind = K::EXPECT_BANNER;
        // True asks for a banner, false (`none`) for its absence.
        c.on = arg.empty();
      } else if (what == "toast") {
        if (arg.empty()) return fail("expect toast needs a text");
        c.kind = K::EXPECT_TOAST;
        c.name = arg;
      } else {
        return fail("expect knows pref, shown, hidden, clear, log, ball, on cube, text, toast, ad and banner, not '" + what + "'");
      }
    } else if (word == "ads") {
      std::string value;
      const std::string key = FirstWord(rest, value);
      if (key == "net") return fail("the network is 'net on|off', not an ads setting");
      // The same grammar as --ads, one setting a line.
      c.kind = K::ADS;
      // Joined into the KEY=VALUE form that ParseSettings reads: `ads fill 0.5` becomes
      // "fill=0.5".
      c.name = key + "=" + value;
      sph::AdBehaviour scratch;
      std::optional<bool> net;
      std::string why;
      // ParseSettings is called only to validate: `scratch` and `net` are dropped and the command
      // keeps the text. Blanks and commas in the value are refused first, which holds a line to
      // one setting. When these early tests fail `why` is still empty, and the message quotes the
      // line instead.
      if (key.empty() || value.empty() || value.find_first_of(" \t,") != std::string::npos ||
          !sph::AdNetwork::ParseSettings(c.name, scratch, net, why))
        return fail("ads needs fill|latency|length|watch|show-error and one value" +
                    (why.empty() ? std::string(", not '") + rest + "'" : ": " + why));
    } else if (word == "net") {
      if (rest != "on" && rest != "off") return fail("net needs on or off, not '" + rest + "'");
      c.kind = K::NET;
      c.on = rest == "on";
    } else if (word == "app") {
      if (rest != "pause" && rest != "resume") return fail("app needs pause or resume, not '" + rest + "'");
      c.kind = rest == "pause" ? K::APP_PAUSE : K::APP_RESUME;
    } else if (word == "shot") {
      // More than four characters are required, so a bare ".png" with no file name is refused.
      std::string ext = rest.size() > 4 ? rest.substr(rest.size() - 4) : "";
      // Lets "A.PNG" pass as well. The cast to unsigned char is needed because tolower is
      // undefined for negative char values.
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (ext != ".png") return fail("shot needs a FILE.png, not '" + rest + "'");
      c.kind = K::SHOT;
      c.name = rest;
    } else if (word == "quit") {
      if (!rest.empty()) return fail("quit takes nothing, not '" + rest + "'");
      // Parsing goes on after `quit`, so the lines below it must still be valid.
      c.kind = K::QUIT;
    } else {
      return fail("unknown command '" + word + "'");
    }
    // Reached only by a line that passed its checks; `c` is created anew for the next one, so no
    // field carries over.
    out.push_back(std::move(c));
  }
  // A script with only blanks and comments succeeds with an empty list.
  return true;
}

}  // namespace sph_app
