#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

using sph_app::CommandLine;
using sph_app::ParseCommandLine;

namespace {

bool Parse(std::vector<const char*> args, CommandLine& cl, std::string& err) {
  args.insert(args.begin(), "sphaera");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, err);
}

TEST(CommandLineTest, AcceptsTheHeadlessRun) {
  CommandLine cl;
  std::string err;
  ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--dt", "0.02", "--data-dir", "/tmp/x"}, cl, err)) << err;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.frames, 120);
  EXPECT_DOUBLE_EQ(cl.dt, 0.02);
  EXPECT_EQ(cl.dataDir, "/tmp/x");
}

TEST(CommandLineTest, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{{{"--frames"}, "needs a value"},
                                         {{"--frames", "-1"}, "--frames"},
                                         {{"--frames", "12x"}, "--frames"},
                                         {{"--dt", "0"}, "--dt"},
                                         {{"--dt", "nan"}, "--dt"},
                                         {{"--data-dir", ""}, "--data-dir"},
                                         {{"--bogus"}, "unknown argument"}}) {
    CommandLine cl;
    std::string err;
    EXPECT_FALSE(Parse(c.args, cl, err)) << c.args[0];
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

}  // namespace
