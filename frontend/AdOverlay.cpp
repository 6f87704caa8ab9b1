/*
 * Draws whatever AdNetwork reports as showing and passes taps on it back to AdNetwork. Nothing is
 * stored here: each call asks AdNetwork again, so drawing and tap areas agree as long as both get
 * the same `screen`. CloseButton and BannerStrip compute the boxes used by the drawing functions
 * and the release handlers alike, so a change to a box moves the picture and its tap area
 * together. A release should go to HandleRelease first, because HandleBannerRelease does not check
 * for a full-screen ad.
 */
#include "frontend/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/i18n/Translate.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Canvas.h"

namespace sph {

namespace {

// Sizes on the 720-wide reference canvas, scaled with the window's width.
constexpr float CLOSE_SIZE = 88.0f;
constexpr float CLOSE_MARGIN = 28.0f;
constexpr float TITLE_SIZE = 56.0f;
constexpr float LINE_SIZE = 36.0f;

// Depends on the width alone: a 1080-wide window gives 1.5, so the 88-unit close button becomes
// 132 pixels. The lower bound of 1 keeps the scale above zero for a window without width.
float Scale(glm::ivec2 screen) { return static_cast<float>(std::max(screen.x, 1)) / Canvas::REFERENCE_WIDTH; }

// Corners run bottom-left, top-left, top-right, bottom-right, with y up; Line fills its items in
// the same order.
void Quad(UiDrawList& out, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, UiShape shape = UiShape::RECT) {
  UiItem q;
  q.corners[0] = lo;
  q.corners[1] = {lo.x, hi.y};
  q.corners[2] = hi;
  q.corners[3] = {hi.x, lo.y};
  q.colour = colour;
  q.shape = shape;
  out.items.push_back(q);
}

// One line of text centred on `centre`, made smaller when it is wider than
// `maxWidth` pixels (0: any width).
void Line(UiDrawList& out, const std::string& text, glm::vec2 centre, float size, const TextMetrics& metrics,
          glm::vec4 colour = glm::vec4(1.0f), bool bold = false, float maxWidth = 0.0f) {
  int px = std::max(1, static_cast<int>(std::lround(size)));
  if (maxWidth > 0.0f && metrics.measure) {
    // Measured once at the wanted size, then shrunk in proportion: 40 px text that measures 500
    // wide in a limit of 400 becomes 32 px. Rounding down keeps the estimate on the narrow side.
    const int wide = metrics.measure(text, px).x;
    if (static_cast<float>(wide) > maxWidth)
      px = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * maxWidth / static_cast<float>(wide))));
  }
  // The box is zero-sized at (0, 0), so the origins are relative to the anchor point and `centre`
  // is added to each line below.
  for (const TextLine& l : TextLayout::Lay(text, {0.0f, 0.0f}, px, 1.0f, TextAnchor::MIDDLE_CENTER, metrics)) {
    UiItem item;
    item.kind = UiItem::Kind::TEXT;
    // Rounded after `centre` is added, so the corner lands on a whole pixel even when the centre
    // is fractional.
    const glm::vec2 o = glm::round(centre + l.origin), s(l.size);
    item.corners[0] = o;
    item.corners[1] = o + glm::vec2(0, s.y);
    item.corners[2] = o + s;
    item.corners[3] = o + glm::vec2(s.x, 0);
    item.text = l.text;
    item.pixelSize = px;
    item.bold = bold;
    item.colour = colour;
    out.items.push_back(std::move(item));
  }
}

// Returns the untranslated id; N_ only marks the text for extraction, and DrawCard passes the
// result through Tr when it draws.
const char* FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::INTERSTITIAL: return N_("Interstitial ad");
    case AdFormat::REWARDED: return N_("Rewarded ad");
    case AdFormat::REWARDED_INTERSTITIAL: return N_("Rewarded interstitial ad");
    case AdFormat::APP_OPEN: return N_("App-open ad");
    case AdFormat::BANNER: return N_("Banner");
  }
  // Reached only by a value outside the cases above.
  return N_("Ad");
}

void DrawBanner(glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out) {
  const std::optional<ShowingBanner> banner = AdNetwork::VisibleBanner();
  if (!banner) return;
  // BannerStrip is empty only when VisibleBanner is, which was just ruled out, so the strip is
  // used without another check.
  const std::optional<AdOverlay::Box> strip = AdOverlay::BannerStrip(screen);
  const float height = strip->max.y - strip->min.y;
  const bool top = banner->position == AdPosition::TOP;
  const glm::vec2 lo = strip->min, hi = strip->max;
  Quad(out, lo, hi, {0.96f, 0.96f, 0.93f, 1.0f});
  // A two-pixel line on the edge that faces the game: the lower edge of a top banner, the upper
  // edge of a bottom one.
  Quad(out, {lo.x, top ? lo.y : hi.y - 2.0f}, {hi.x, top ? lo.y + 2.0f : hi.y}, {0.75f, 0.75f, 0.7f, 1.0f});
  const float s = Scale(screen);
  // The "Ad" badge, 40 by 22 units near the strip's top-left corner; the text below is centred on
  // its middle, 32 across and 19 down.
  Quad(out, {lo.x + 12 * s, hi.y - 30 * s}, {lo.x + 52 * s, hi.y - 8 * s}, {0.98f, 0.76f, 0.2f, 1.0f},
       UiShape::ROUNDED);
  Line(out, std::string(Tr(N_("Ad"))), {lo.x + 32 * s, hi.y - 19 * s}, 16 * s, metrics, {0.2f, 0.2f, 0.2f, 1.0f}, true);
  const Message caption = banner->placement.empty() ? Message(N_("Test banner ad"), {})
                                                   : Message(N_("Test banner ad · slot {0}"), {banner->placement});
  // The size is capped by the strip's height as well as its width. Leaving 64 units free at both
  // sides keeps the centred caption clear of the badge, which ends at 52.
  Line(out, caption.Shown(),
       (lo + hi) * 0.5f, std::min(28.0f * s, height * 0.45f), metrics, {0.25f, 0.25f, 0.28f, 1.0f}, false,
       (hi.x - lo.x) - 2.0f * 64.0f * s);
}

void DrawCard(glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out) {
  const std::optional<ShowingAd> ad = AdNetwork::Showing();
  if (!ad) return;
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y), s = Scale(screen);
  Quad(out, {0.0f, 0.0f}, {w, h}, {0.08f, 0.09f, 0.14f, 1.0f});
  Quad(out, {w * 0.08f, h * 0.3f}, {w * 0.92f, h * 0.72f}, {0.18f, 0.22f, 0.36f, 1.0f}, UiShape::ROUNDED);
  // Every line stays inside the card, with a margin at both sides.
  const float inside = w * 0.76f;
  Line(out, std::string(Tr(FormatTitle(ad->format))), {w * 0.5f, h * 0.62f}, TITLE_SIZE * s, metrics, glm::vec4(1.0f), true, inside);
  Line(out, ad->placement.empty() ? ad->unitId : Message(N_("slot {0}"), {ad->placement}).Shown(), {w * 0.5f, h * 0.555f}, LINE_SIZE * s,
       metrics, {0.8f, 0.84f, 0.95f, 1.0f}, false, inside);
  // Clamped because the elapsed time may pass the length. Rounding up shows 4.2 seconds left as "5
  // s", so the countdown never reads 0 before the closing text replaces it.
  const double left = std::max(0.0, ad->lengthSeconds - ad->elapsedSeconds);
  const std::string countdown = left > 0 ? Message(N_("{0} s"), {std::to_string(static_cast<int>(std::ceil(left)))}).Shown()
                                         : std::string(Tr(ad->rewarded ? N_("Reward earned") : N_("Done")));
  Line(out, countdown, {w * 0.5f, h * 0.46f}, TITLE_SIZE * 1.4f * s, metrics, {1.0f, 0.85f, 0.3f, 1.0f}, true, inside);
  if (ad->rewarded && left > 0)
    Line(out, std::string(Tr(N_("Closing now earns no reward"))), {w * 0.5f, h * 0.37f}, LINE_SIZE * 0.8f * s, metrics,
         {0.85f, 0.6f, 0.6f, 1.0f}, false, inside);
  // The progress of the ad along the card's foot.
  const float done = ad->lengthSeconds > 0 ? static_cast<float>(std::min(1.0, ad->elapsedSeconds / ad->lengthSeconds)) : 1.0f;
  Quad(out, {w * 0.12f, h * 0.32f}, {w * 0.88f, h * 0.32f + 8 * s}, {0.3f, 0.34f, 0.5f, 1.0f});
  // Fills the track drawn just before from the same left edge: half done ends at 0.12 + 0.38 = 0.5
  // of the width, fully done at 0.88, the track's end. An ad without a length counts as done,
  // which also avoids dividing by zero.
  Quad(out, {w * 0.12f, h * 0.32f}, {w * (0.12f + 0.76f * done), h * 0.32f + 8 * s}, {1.0f, 0.85f, 0.3f, 1.0f});
  if (const auto close = AdOverlay::CloseButton(screen)) {
    Quad(out, close->min, close->max, {1.0f, 1.0f, 1.0f, 0.9f}, UiShape::CIRCLE);
    Line(out, std::string(Tr(N_("X"))), (close->min + close->max) * 0.5f, CLOSE_SIZE * 0.5f * s, metrics, {0.1f, 0.1f, 0.15f, 1.0f}, true);
  }
}

}  // namespace

void AdOverlay::Collect(glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out) {
  DrawBanner(screen, metrics, out);
  DrawCard(screen, metrics, out);
}

// Sits in the top-right corner, since y points up: a 720 × 1280 window gives a box from (604,
// 1164) to (692, 1252). It is there for as long as the ad shows, not just after the countdown.
std::optional<AdOverlay::Box> AdOverlay::CloseButton(glm::ivec2 screen) {
  if (!AdNetwork::Showing()) return std::nullopt;
  const float s = Scale(screen), size = CLOSE_SIZE * s, margin = CLOSE_MARGIN * s;
  const glm::vec2 hi(static_cast<float>(screen.x) - margin, static_cast<float>(screen.y) - margin);
  return Box{hi - size, hi};
}

std::optional<AdOverlay::Box> AdOverlay::BannerStrip(glm::ivec2 screen) {
  const std::optional<ShowingBanner> banner = AdNetwork::VisibleBanner();
  if (!banner) return std::nullopt;
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
  const float height = banner->StripHeight(screen);
  // With the origin at the bottom, a top strip hangs down from `h`.
  if (banner->position == AdPosition::TOP) return Box{{0.0f, h - height}, {w, h}};
  return Box{{0.0f, 0.0f}, {w, height}};
}

bool AdOverlay::HandleBannerRelease(glm::ivec2 screen, glm::vec2 point) {
  const std::optional<Box> strip = BannerStrip(screen);
  if (!strip || !strip->Contains(point)) return false;
  AdNetwork::TapBanner();
  return true;
}

// A tap that misses the button still returns true, so the caller can keep it from reaching the
// game under the card. The seconds left are not checked before UserClose.
bool AdOverlay::HandleRelease(glm::ivec2 screen, glm::vec2 point) {
  const std::optional<Box> close = CloseButton(screen);
  if (!close) return false;
  if (close->Contains(point)) AdNetwork::UserClose();
  return true;
}

}  // namespace sph
