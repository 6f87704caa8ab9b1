// The ad network's card over the game: what it shows and that its close
// button, and only it, closes a playing ad (closing early earns nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/AdOverlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AdNetwork.h"

using namespace sph;

namespace {

TextMetrics FixedMetrics() {
  TextMetrics m;
  m.measure = [](std::string_view line, int px) { return glm::ivec2(static_cast<int>(line.size()) * px / 2, px); };
  m.lineSkip = [](int px) { return px; };
  return m;
}

bool Shows(const UiDrawList& list, const std::string& text) {
  return std::any_of(list.items.begin(), list.items.end(), [&](const UiItem& i) { return i.text == text; });
}

TEST(AdOverlayTest, TheCardShowsTheAdAndOnlyItsCloseButtonClosesIt) {
  Log::SetEcho(false);
  AdNetwork::Reset();
  Engine engine;
  AdBehaviour b;
  b.latencySeconds = 0.1;
  b.lengthSeconds = 5.0;
  AdNetwork::Configure(b);
  AdNetwork::SetInteractive(true);
  auto ad = RewardedAd::Create("unit");
  ad->SetPlacement("death");
  bool earned = false, closed = false;
  ad->OnUserEarnedReward.Subscribe([&](const AdReward&) { earned = true; });
  ad->OnClosed.Subscribe([&] { closed = true; });
  ad->LoadAd({});
  engine.RunFrames(12);
  ASSERT_TRUE(ad->IsLoaded());

  const glm::ivec2 screen(720, 1280);
  UiDrawList list;
  AdOverlay::Collect(screen, FixedMetrics(), list);
  EXPECT_FALSE(AdOverlay::CloseButton(screen));
  EXPECT_FALSE(AdOverlay::HandleRelease(screen, {360, 640}));  // no card: the game takes the tap

  ad->Show();
  engine.RunFrames(2);
  ASSERT_TRUE(AdNetwork::Showing());
  list.Clear();
  AdOverlay::Collect(screen, FixedMetrics(), list);
  EXPECT_TRUE(Shows(list, "Rewarded ad"));
  EXPECT_TRUE(Shows(list, "slot death"));
  EXPECT_TRUE(Shows(list, "Closing now earns no reward"));

  EXPECT_TRUE(AdOverlay::HandleRelease(screen, {360, 640}));  // the card takes the tap, the ad plays on
  engine.RunFrames(2);
  EXPECT_TRUE(AdNetwork::Showing());

  const auto close = AdOverlay::CloseButton(screen);
  ASSERT_TRUE(close);
  EXPECT_GT(close->min.y, 1000.0f);  // at the top right
  EXPECT_TRUE(AdOverlay::HandleRelease(screen, (close->min + close->max) * 0.5f));
  engine.RunFrames(2);
  EXPECT_FALSE(AdNetwork::Showing());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(earned);
  EXPECT_FALSE(engine.IsApplicationPaused());
  AdNetwork::Reset();
}

TEST(AdOverlayTest, EveryLineOfTheCardStaysInsideIt) {
  Log::SetEcho(false);
  AdNetwork::Reset();
  Engine engine;
  AdBehaviour b;
  b.latencySeconds = 0.1;
  b.lengthSeconds = 5.0;
  AdNetwork::Configure(b);
  AdNetwork::SetInteractive(true);
  auto ad = RewardedAd::Create("unit");
  ad->SetPlacement("a_placement_with_a_long_name");
  ad->LoadAd({});
  engine.RunFrames(12);
  ad->Show();
  engine.RunFrames(2);
  ASSERT_TRUE(AdNetwork::Showing());
  // A wide face: every character one em, so the title alone is wider than the card.
  TextMetrics wide = FixedMetrics();
  wide.measure = [](std::string_view line, int px) { return glm::ivec2(static_cast<int>(line.size()) * px, px); };
  const glm::ivec2 screen(720, 1280);
  UiDrawList list;
  AdOverlay::Collect(screen, wide, list);
  int lines = 0;
  for (const UiItem& i : list.items) {
    if (i.kind != UiItem::Kind::TEXT || i.text == "X") continue;
    ++lines;
    EXPECT_GE(i.corners[0].x, 0.08f * 720.0f) << i.text;
    EXPECT_LE(i.corners[2].x, 0.92f * 720.0f) << i.text;
  }
  EXPECT_GE(lines, 3);
  AdNetwork::Reset();
}

}  // namespace
