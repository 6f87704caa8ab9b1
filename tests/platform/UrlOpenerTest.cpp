// Only store and secure web addresses reach the system's handler, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace {

// Every address the handler receives is recorded in order. The handler is static and its lambda
// captures this fixture, so the destructor must take it out again, or a later call would write
// into a destroyed vector.
struct UrlOpenerFixture : ::testing::Test {
  std::vector<std::string> opened;
  UrlOpenerFixture() {
    sph::Log::SetEcho(false);
    sph::UrlOpener::ClearLastOpened();
    sph::UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
  }
  ~UrlOpenerFixture() override { sph::UrlOpener::SetHandler(nullptr); }
};

TEST_F(UrlOpenerFixture, OnlyMarketAndHttpsAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"market://details?id=com.sphaera.game", true},
      {"https://example.org/sphaera?a=1&b=2;x", true},
      {"http://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"market://details id", false},
      {"https://example.org\n--new-window", false},
      {"HTTPS://example.org", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    EXPECT_EQ(sph::UrlOpener::Open(c.url), c.allowed);
    // Comparing the whole vector checks three things at once: a refused address never arrives, an
    // allowed one arrives exactly once, and nothing is cut off at the & or the semicolon.
    EXPECT_EQ(opened, c.allowed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
  // The nine refused rows that follow this address leave the remembered one unchanged.
  EXPECT_EQ(sph::UrlOpener::LastOpened(), "https://example.org/sphaera?a=1&b=2;x");
}

TEST_F(UrlOpenerFixture, TheSystemHandlerRefusesWhatOpenRefuses) {
  EXPECT_FALSE(sph::UrlOpener::OpenWithSystem("file:///tmp/x"));
  EXPECT_FALSE(sph::UrlOpener::OpenWithSystem("https://a b"));
}

}  // namespace
