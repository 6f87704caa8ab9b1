#pragma once
// Window tests need a display. Without one a test plays itself again in a
// child process under xvfb-run (Mesa's software renderer), filtered to that
// one test, and passes, fails or skips as the child did; it is skipped when
// xvfb-run is not installed or the window cannot open there either.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace sph_test {

inline bool IsWindowTestChild() {
  const char* v = std::getenv("SPHAERA_WINDOW_TEST_CHILD");
  return v && *v;
}

// `screen` is the virtual display's size, "WIDTHxHEIGHT" (windows larger
// than the display would lose their off-screen pixels).
inline void RerunUnderXvfb(const std::string& reason, const std::string& test, const std::string& screen = "720x1280") {
  if (IsWindowTestChild()) GTEST_SKIP() << reason;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << reason << "; no xvfb-run";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = "SPHAERA_WINDOW_TEST_CHILD=1 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "
                          "xvfb-run -a -s '-screen 0 " + screen + "x24' '" + self + "' --gtest_filter=" + test + " 2>&1";
  std::string out;
  int rc = 0;
  // Two xvfb-run -a started at once can pick the same display number; the
  // loser's server fails to start, which says nothing about the game: retry.
  for (int attempt = 0; attempt < 3; ++attempt) {
    out.clear();
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    rc = pclose(pipe);
    if (out.find("Xvfb failed to start") == std::string::npos &&
        out.find("Server is already active") == std::string::npos)
      break;
  }
  if (out.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << "under xvfb-run:\n" << out;
  ASSERT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

}  // namespace sph_test
