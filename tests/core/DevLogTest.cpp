/*
 * Checks how numbered placeholders are filled in and that development lines are written only while
 * Constants::MODE is DEV. Log output is read back through a capture object.
 */
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/DevLog.h"
#include "platform/Log.h"

namespace {

struct FormatCase {
  const char* format;
  std::vector<std::string> args;
  const char* expected;
};

// Text that cannot be resolved stays as written: an index without an argument, an unclosed brace,
// a non-number or an overflowing number. Inserted arguments are not scanned again, so an argument
// "{1}" survives.
TEST(DevLogTest, FormatsCompositePlaceholders) {
  const FormatCase cases[] = {
      {"plain", {}, "plain"},
      {"{0} and {1}", {"a", "b"}, "a and b"},
      {"{1}{0}{1}", {"x", "y"}, "yxy"},
      {"{{0}} is {0}", {"v"}, "{0} is v"},
      {"gold {0}, missing {1}", {"10"}, "gold 10, missing {1}"},
      {"{2}", {"a", "b"}, "{2}"},
      {"{", {"a"}, "{"},
      {"}", {"a"}, "}"},
      {"{x}", {"a"}, "{x}"},
      {"{0", {"a"}, "{0"},
      {"{}", {"a"}, "{}"},
      {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"arg keeps braces: {0}", {"{1}"}, "arg keeps braces: {1}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DevLog::Format(c.format, c.args), c.expected) << c.format;
  }
}

TEST(DevLogTest, DevLinesOnlyInDevMode) {
  sph::Log::SetEcho(false);
  // MODE is shared by the whole process. The checks below are non-fatal, so the line that restores
  // it is still reached when one fails.
  const auto saved = Constants::MODE;
  sph::LogCapture cap;

  Constants::MODE = Constants::DEBUG_MODE::PROD;
  DevLog::LogInfo("always {0}", {"1"});
  DevLog::LogInfoDev("dev {0}", {"1"});
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Info, "always 1"));
  EXPECT_FALSE(cap.Contains("dev 1"));

  Constants::MODE = Constants::DEBUG_MODE::DEV;
  DevLog::LogInfoDev("dev {0}", {"2"});
  EXPECT_TRUE(cap.Contains(sph::LogLevel::Info, "dev 2"));

  Constants::MODE = saved;
}

}  // namespace
