/*
 * Checks how theme JSON becomes the looks that sprites are drawn with, and how text lines are
 * packed into an atlas. Parse takes the JSON and a callback that turns icon names into glyph text;
 * For then returns the look of a sprite by name. Bad values make Parse fail with the path of the
 * value, while an unknown icon only adds a warning. One test runs the shipped theme through the
 * same path, and the last one fills an atlas, resets it and places a line again.
 */
#include "frontend/UiTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/IconFont.h"
#include "frontend/TextAtlas.h"
#include "platform/Log.h"

namespace sph {
namespace {

// Stands in for the icon font and knows a single name. An empty result means there is no such
// glyph, which Parse reports as a warning while keeping the look.
std::string Glyph(std::string_view name) { return name == "settings" ? IconFont::Utf8(0xE8B8) : std::string(); }

TEST(UiTheme, ReadsLooksWithGradientsStatesAndIcons) {
  UiTheme theme;
  std::string error, warnings;
  ASSERT_TRUE(theme.Parse(R"({"text": {"shadow": "#00000080", "outline": "#123", "outlineWidth": 2},
      "sprites": {"setting": {"shape": "circle", "fill": ["#fff", "#000000"], "pressed": "#80808080",
                              "outline": "#ff0000", "outlineWidth": 4, "shadow": "#0006", "shadowBlur": 8,
                              "icon": "settings", "iconScale": 0.5, "hideCaption": true},
                  "odd": {"icon": "no_such_glyph"}}})",
                          Glyph, &error, &warnings))
      << error;
  const UiLook& s = theme.For("setting");
  EXPECT_EQ(s.shape, UiShape::CIRCLE);
  EXPECT_EQ(s.fill->top, glm::vec4(1.0f));
  EXPECT_EQ(s.fill->bottom, glm::vec4(0, 0, 0, 1));
  EXPECT_NEAR(s.pressed->top.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(s.pressed->top, s.pressed->bottom) << "one colour is a flat fill";
  EXPECT_FALSE(s.disabled.has_value());
  EXPECT_EQ(s.outline, glm::vec4(1, 0, 0, 1));
  // The four-digit form repeats each digit, so the alpha 6 becomes 0x66 = 102, and 102 / 255 =
  // 0.4.
  EXPECT_FLOAT_EQ(s.shadow.a, 0.4f);
  EXPECT_EQ(s.iconText, "\xEE\xA2\xB8");  // U+E8B8
  EXPECT_TRUE(s.hideCaption);
  // In "#123" the blue digit 3 becomes 0x33 = 51, and 51 / 255 = 0.2.
  EXPECT_NEAR(theme.text().outline.b, 0.2f, 1e-6f);
  EXPECT_NE(warnings.find("sprites.odd: no glyph named 'no_such_glyph'"), std::string::npos) << warnings;
  EXPECT_TRUE(theme.For("odd").iconText.empty());
}

TEST(UiTheme, APatternLookShowsTheRoadSurfaceItNames) {
  UiTheme theme;
  std::string error;
  ASSERT_TRUE(theme.Parse(R"({"sprites": {
      "grass": {"shape": "rounded", "pattern": "road_grass", "patternSpan": 8},
      "own":   {"fill": "#102030", "pattern": "road_grass"},
      "water": {"fill": "#00f", "pattern": {"kind": "stripes", "period": 2.5, "contrast": 0.2}}}})",
                          Glyph, &error))
      << error;
  // The expected values come from the same lookup that the roads use, so retuning a road surface
  // does not break this test.
  const RoadPattern grass = RoadPattern::For("road_grass");
  const UiLook& g = theme.For("grass");
  ASSERT_TRUE(g.pattern);
  EXPECT_EQ(g.pattern->kind, grass.kind);
  EXPECT_FLOAT_EQ(g.pattern->period, grass.period);
  EXPECT_FLOAT_EQ(g.pattern->contrast, grass.contrast);
  EXPECT_FLOAT_EQ(g.patternSpan, 8.0f);
  ASSERT_TRUE(g.fill) << "the surface's own colour fills the look";
  // The fill made from a surface is a gradient around its colour: the top has more green than the
  // surface and the bottom less.
  EXPECT_GT(g.fill->top.g, grass.colour->g);
  EXPECT_LT(g.fill->bottom.g, grass.colour->g);
  EXPECT_EQ(theme.For("own").fill->top, *UiTheme::ParseColour("#102030")) << "a fill of its own stays";
  const UiLook& w = theme.For("water");
  ASSERT_TRUE(w.pattern);
  EXPECT_EQ(w.pattern->kind, RoadPatternKind::STRIPES);
  EXPECT_FLOAT_EQ(w.pattern->period, 2.5f);
  EXPECT_FLOAT_EQ(w.pattern->contrast, 0.2f);
  EXPECT_FALSE(theme.For("plain_box").pattern);
}

TEST(UiTheme, RefusesBadValuesNamingWhere) {
  // Each entry is wrong in one place and is paired with the start of the error it must give. The
  // path at the front of the message is part of what is checked, so renaming a key or rewording an
  // error needs a change here too.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"sprites": {"a": {"fill": "red"}}})", "sprites.a.fill: not a colour"},
      {R"({"sprites": {"a": {"fill": ["#fff"]}}})", "sprites.a.fill: not a colour"},
      {R"({"sprites": {"a": {"shape": "star"}}})", "sprites.a.shape: not one of"},
      {R"({"sprites": {"a": {"glow": 1}}})", "sprites.a.glow: unknown key"},
      {R"({"sprites": {"a": {"shadowOffset": [1]}}})", "sprites.a.shadowOffset: not [x, y]"},
      {R"({"sprites": {"a": {"iconScale": 0}}})", "sprites.a: outlineWidth"},
      {R"({"sprites": {"a": {"pattern": 3}}})", "sprites.a.pattern: not a surface name"},
      {R"({"sprites": {"a": {"pattern": ""}}})", "sprites.a.pattern: no pattern named"},
      {R"({"sprites": {"a": {"pattern": {"kind": "dots"}}}})", "sprites.a.pattern.kind: not one of"},
      {R"({"sprites": {"a": {"pattern": {"period": 2}}}})", "sprites.a.pattern: no kind"},
      {R"({"sprites": {"a": {"pattern": {"kind": "checker", "period": 0}}}})", "sprites.a.pattern.period: must be > 0"},
      {R"({"sprites": {"a": {"pattern": {"kind": "checker", "contrast": 2}}}})", "sprites.a.pattern.contrast: must be 0"},
      {R"({"sprites": {"a": {"patternSpan": -1}}})", "sprites.a.patternSpan: must be > 0"},
      {R"({"sprites": [1]})", "sprites: not an object"},
      {R"({"sprites": )", "theme: "},
  };
  for (const auto& [json, want] : cases) {
    UiTheme theme;
    std::string error;
    EXPECT_FALSE(theme.Parse(json, Glyph, &error)) << json;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the rest of the message may vary.
    EXPECT_EQ(error.rfind(want, 0), 0u) << json << " -> " << error;
    // A refused theme must hold no looks, not even ones read before the bad value.
    EXPECT_EQ(theme.size(), 0u);
  }
  // Eight digits give two per channel in the order red, green, blue, alpha. The two lines below
  // cover a wrong digit count and characters that are not hexadecimal.
  EXPECT_EQ(UiTheme::ParseColour("#11223344"), glm::vec4(0x11, 0x22, 0x33, 0x44) / 255.0f);
  EXPECT_FALSE(UiTheme::ParseColour("#12345"));
  EXPECT_FALSE(UiTheme::ParseColour("#zzz"));
}

TEST(UiTheme, AnUnknownSpriteIsAPlainBoxReportedOnce) {
  UiTheme theme;
  ASSERT_TRUE(theme.Parse(R"({"sprites": {}})", Glyph, nullptr));
  // The capture starts after parsing, so the count below covers what the For calls log. The same
  // unknown name is asked for three times to show that the repeats stay quiet.
  LogCapture log;
  EXPECT_EQ(theme.For("mystery").shape, UiShape::RECT);
  EXPECT_FALSE(theme.For("mystery").fill.has_value()) << "the scene's own colour shows";
  theme.For("mystery");
  theme.For("");
  int reports = 0;
  // The comparison yields 0 or 1, so the sum is the number of lines that mention the name.
  for (const LogLine& l : log.Lines()) reports += l.text.find("'mystery'") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

// The shipped theme: it parses against the installed icon font's table, every
// icon it names exists there, and every sprite the scenes draw has a look.
TEST(UiTheme, TheShippedThemeCoversEverySpriteTheScenesUse) {
  IconFont icons;
  std::string error;
  // Without the font's codepoint table no icon name could be resolved, so the test is skipped
  // instead of failing on a machine that lacks it.
  if (!icons.Load(IconFont::CODEPOINTS, &error)) GTEST_SKIP() << error;
  EXPECT_EQ(icons.Glyph("settings"), IconFont::Utf8(0xE8B8));
  std::ifstream in(std::filesystem::path(SPHAERA_ASSETS_DIR) / "ui/theme.json");
  ASSERT_TRUE(in) << "assets/ui/theme.json";
  std::stringstream text;
  text << in.rdbuf();
  UiTheme theme;
  std::string warnings;
  ASSERT_TRUE(theme.Parse(text.str(), [&](std::string_view n) { return icons.Glyph(n); }, &error, &warnings)) << error;
  EXPECT_EQ(warnings, "");
  for (const char* sprite : {"splash", "button", "panel", "close", "coin", "hand", "levelDone", "levelNotReach",
                             "levelCurrent", "progress_bg", "progress_fill", "shop", "setting", "level_up", "light",
                             "line", "gift", "reward_btn", "video", "app_icon", "stars_bg", "star", "audioOn",
                             "audioOff", "vibrateOn", "vibrateOff", "spinner", "lock", "shopTabOn", "shopTabOff",
                             "shopOn", "shopOnTap", "shopOff", "shopUsed", "shopWhite", "shopCheck",
                             "reward_btn_ready", "video_wait", "help", "road_asphalt", "road_grass", "road_sand",
                             "road_ice", "road_neon", "road_brick", "scene_water", "scene_buildings", "guide_steer",
                             "guide_merge", "guide_finish", "guide_dot", "guide_dot_on"})
    EXPECT_TRUE(theme.Has(sprite)) << sprite;
  // The buttons a player must read at a glance carry an icon.
  for (const char* sprite : {"setting", "shop", "close", "audioOn", "audioOff", "vibrateOn", "vibrateOff", "star",
                             "lock", "video", "coin", "shopOff", "shopCheck", "help", "video_wait"})
    EXPECT_FALSE(theme.For(sprite).iconText.empty()) << sprite;
  // The two states must differ in their icon, or a player could not tell from it whether sound is
  // on.
  EXPECT_NE(theme.For("audioOn").iconText, theme.For("audioOff").iconText);
}

TEST(TextAtlas, PlacesLinesApartAndStartsOverWhenFull) {
  TextAtlas atlas(64);
  std::vector<TextAtlas::Slot> slots;
  for (int i = 0; i < 6; ++i) {
    auto s = atlas.Place("line" + std::to_string(i), {20, 10});
    ASSERT_TRUE(s) << i;
    slots.push_back(*s);
  }
  for (size_t a = 0; a < slots.size(); ++a)
    for (size_t b = a + 1; b < slots.size(); ++b) {
      // The overlap of two slots runs from the larger of their lower corners to the smaller of
      // their upper ones. They are apart when that span is empty on either axis: x ranges 0 to 20
      // and 22 to 42 give lo 22 and hi 20.
      const glm::ivec2 lo = glm::max(slots[a].origin, slots[b].origin);
      const glm::ivec2 hi = glm::min(slots[a].origin + slots[a].extent, slots[b].origin + slots[b].extent);
      EXPECT_TRUE(hi.x <= lo.x || hi.y <= lo.y) << a << " and " << b << " overlap";
    }
  EXPECT_EQ(atlas.Find("line3")->origin, slots[3].origin);
  EXPECT_FALSE(atlas.Place("huge", {64, 4})) << "wider than the atlas with its border";
  // Fills the atlas until it refuses a line. The line count is part of the key, so the key changes
  // as lines are added.
  while (atlas.Place("more" + std::to_string(atlas.lines()), {20, 10})) {
  }
  EXPECT_FALSE(atlas.Place("one more", {20, 10}));
  // A full atlas refuses new lines until the caller resets it; the count of one reset below shows
  // that the refusals did not trigger one themselves. Slots handed out before a reset must be
  // looked up or placed again, as their keys are forgotten.
  atlas.Reset();
  EXPECT_EQ(atlas.Find("line3"), nullptr);
  EXPECT_TRUE(atlas.Place("one more", {20, 10}));
  EXPECT_EQ(atlas.resets(), 1u);
}

}  // namespace
}  // namespace sph
