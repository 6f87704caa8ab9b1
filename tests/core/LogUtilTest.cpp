/*
 * Checks the markup that the log helpers produce and at which level they write it. One list of
 * argument shapes is run through the plain, warning and error families, and each result is
 * compared with the expected line at the same index. The line formatter is also called directly
 * for colours and object markers, and a last test shows that nothing is written outside a
 * development build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/LogUtil.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Calls one family with the arguments as written, so overload choice is the caller's.
struct LogFamily {
  // Forwarding keeps string literals as literals. A literal converts to bool by a standard
  // conversion, which the language prefers over building a std::string, so passing strings here
  // instead could hide a wrong overload choice.
  template <class... A>
  void operator()(A&&... a) const { LogUtil::Log(std::forward<A>(a)...); }
};
struct WarningFamily {
  template <class... A>
  void operator()(A&&... a) const { LogUtil::LogWarning(std::forward<A>(a)...); }
};
struct ErrorFamily {
  template <class... A>
  void operator()(A&&... a) const { LogUtil::LogError(std::forward<A>(a)...); }
};

struct LogUtilFixture : ::testing::Test {
  // Logging needs a development build, which is switched off again in the destructor because the
  // setting outlives the fixture. The three frames give the "[3]" prefix expected below.
  LogUtilFixture() {
    sph::Log::SetEcho(false);
    sph::Log::SetDevelopmentBuild(true);
    engine.RunFrames(3);
  }
  ~LogUtilFixture() override { sph::Log::SetDevelopmentBuild(false); }

  sph::Engine engine;
  sph::Transform* ball = sph::CreateObject("Ball")->transform();

  template <class F>
  std::vector<std::pair<std::string, std::function<void()>>> Calls(F f) {
    // A local copy lets the lambdas capture the pointer by value; naming the member would capture
    // the fixture instead.
    sph::Transform* t = ball;
    return {
        {"(text)", [=] { f("hi"); }},
        {"(colour, text)", [=] { f("red", "hi"); }},
        {"(colour, text, frame)", [=] { f("red", "hi", true); }},
        {"(colour, text, object)", [=] { f("red", "hi", t); }},
        {"(text, frame)", [=] { f("hi", true); }},
        {"(text, object)", [=] { f("hi", t); }},
        {"(text, object, frame)", [=] { f("hi", t, true); }},
        {"(object, text)", [=] { f(t, "hi"); }},
        {"(colour, text, object, frame)", [=] { f(std::string("red"), std::string("hi"), t, true); }},
    };
  }
};

// Rows run parallel to the list in Calls, so both must be changed together. A shape without a
// colour gets white, one without the frame flag gets no prefix, and an object is appended after a
// tab.
const char* const EXPECTED[] = {
    "<color=\"#ffffffff\">hi</color>",
    "<color=\"#ff0000ff\">hi</color>",
    "[3] <color=\"#ff0000ff\">hi</color>",
    "<color=\"#ff0000ff\">hi</color>\t{<i>\"Ball</i>\"}",
    "[3] <color=\"#ffffffff\">hi</color>",
    "<color=\"#ffffffff\">hi</color>\t{<i>\"Ball</i>\"}",
    "[3] <color=\"#ffffffff\">hi</color>\t{<i>\"Ball</i>\"}",
    "<color=\"#ffffffff\">hi</color>\t{<i>\"Ball</i>\"}",
    "[3] <color=\"#ff0000ff\">hi</color>\t{<i>\"Ball</i>\"}",
};

TEST_F(LogUtilFixture, EachOverloadFillsItsOwnSlots) {
  auto check = [&](auto family, sph::LogLevel level) {
    auto calls = Calls(family);
    ASSERT_EQ(calls.size(), std::size(EXPECTED));
    for (size_t i = 0; i < calls.size(); ++i) {
      // A fresh capture for each call, so that exactly one line can be demanded.
      sph::LogCapture cap;
      calls[i].second();
      ASSERT_EQ(cap.Lines().size(), 1u) << calls[i].first;
      EXPECT_EQ(cap.Lines()[0].text, EXPECTED[i]) << calls[i].first;
      EXPECT_EQ(cap.Lines()[0].level, level) << calls[i].first;
    }
  };
  check(LogFamily{}, sph::LogLevel::Info);
  check(WarningFamily{}, sph::LogLevel::Warning);
  check(ErrorFamily{}, sph::LogLevel::Error);
}

TEST_F(LogUtilFixture, ColoursAndObjectMarkers) {
  struct Case {
    const char* color;
    const char* text;
    bool withObject;
    const char* expected;
  };
  // Colour names are case-sensitive, and an unknown one falls back to the word white instead of a
  // hex code. With an object, each "$t" is replaced in place and the suffix is dropped; without
  // one, or with a lone "$", the text stays as it is.
  const Case cases[] = {
      {"Red", "x", false, "<color=\"white\">x</color>"},
      {"purple", "x", false, "<color=\"white\">x</color>"},
      {"grey", "x", false, "<color=\"#808080ff\">x</color>"},
      {"lightblue", "x", false, "<color=\"#add8e6ff\">x</color>"},
      {"red", "$t hit $t", true, "<color=\"#ff0000ff\"><i>\"Ball</i>\" hit <i>\"Ball</i>\"</color>"},
      {"red", "$t", false, "<color=\"#ff0000ff\">$t</color>"},
      {"red", "$", true, "<color=\"#ff0000ff\">$</color>\t{<i>\"Ball</i>\"}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogUtil::FormatLine(c.color, c.text, c.withObject ? ball : nullptr, false, 0), c.expected) << c.text;
  }
  // An object name that itself holds the marker is not replaced again.
  sph::Transform* odd = sph::CreateObject("$t")->transform();
  // The object is named "$t" itself. A replacement that scanned its own output would keep finding
  // the marker, so the inserted name has to come through unchanged.
  EXPECT_EQ(LogUtil::FormatLine("white", "a $t", odd, false, 0), "<color=\"#ffffffff\">a <i>\"$t</i>\"</color>");
}

TEST_F(LogUtilFixture, ReleaseBuildWritesNothing) {
  sph::Log::SetDevelopmentBuild(false);
  sph::LogCapture cap;
  // Runs each of the nine shapes in the three families, so an overload that skips the build check
  // would show up as a captured line.
  for (auto& [name, call] : Calls(LogFamily{})) call();
  for (auto& [name, call] : Calls(WarningFamily{})) call();
  for (auto& [name, call] : Calls(ErrorFamily{})) call();
  EXPECT_TRUE(cap.Lines().empty());
}

}  // namespace
