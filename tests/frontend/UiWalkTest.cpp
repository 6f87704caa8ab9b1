/*
 * Builds small UI scenes, runs a frame and checks the flat draw list that UiWalk::Collect makes
 * from them. Nodes hang under a canvas, the engine applies input and layout, and the walk then
 * emits boxes, text lines and camera pictures in painting order, each with its colour, corners and
 * clip. Tests without a theme use the fixture's Walk; themed ones parse a UiTheme and pass it to
 * Collect in a style. Text sizes come from fixed metrics, so positions can be worked out by hand.
 * The last tests check TextLayout and RoadPattern directly, without a scene.
 */
#include "frontend/UiWalk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "frontend/RoadPattern.h"
#include "frontend/TextLayout.h"
#include "platform/Engine.h"
#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SceneImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace sph {
namespace {

// A monospaced stand-in font: every glyph px/2 wide, lines px high, px*6/5 apart.
TextMetrics FixedMetrics() {
  return {[](std::string_view s, int px) { return glm::ivec2(static_cast<int>(s.size()) * px / 2, px); },
          [](int px) { return px * 6 / 5; }};
}

// Each test gets its own engine, scripted input and canvas. The constructor body runs after all
// members are built, so the input declared below the engine already exists when it is handed over.
class UiWalkFixture : public ::testing::Test {
 protected:
  UiWalkFixture() {
    engine.SetInputSource(input);
    canvasObject = CreateUiObject("Canvas");
    canvasObject->AddComponent<Canvas>();
  }
  // A node placed by its centre in canvas units from the canvas's lower-left.
  GameObject* Node(const char* name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
    GameObject* o = CreateUiObject(name, parent ? parent : canvasObject->transform());
    RectTransform* rt = EnsureRectTransform(o);
    // With both anchors at zero the position counts from the parent's lower-left corner. A child
    // node's coordinates are therefore relative to its parent, not to the canvas.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return o;
  }
  Image* Picture(const char* name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
    return Node(name, centre, size, parent)->AddComponent<Image>();
  }
  // Runs one frame first so that input and layout changes reach the scene before it is collected.
  // The result refers to the shared list, which the next call overwrites, so copy any item that
  // has to be compared across two walks.
  const UiDrawList& Walk() {
    engine.RunFrames(1);
    UiWalk::Collect(engine, {Screen::width(), Screen::height()}, metrics, list);
    return list;
  }

  Engine engine;
  std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
  GameObject* canvasObject = nullptr;
  TextMetrics metrics = FixedMetrics();
  UiDrawList list;
};

TEST_F(UiWalkFixture, PaintsInHierarchyOrderWithSpriteLooksAndGroupAlpha) {
  Image* back = Picture("Back", {360, 640}, {600, 400});
  back->sprite = "popup_panel";
  Image* child = Picture("Child", {360, 640}, {100, 100}, back->transform());
  child->color = {1, 0, 0, 1};
  Picture("Front", {100, 100}, {50, 50});
  Picture("Hidden", {100, 100}, {50, 50})->gameObject()->SetActive(false);
  Picture("Invisible", {100, 100}, {50, 50})->color.a = 0.0f;
  // The group sits on Back, so it fades Back and its child but not Front, which is a sibling.
  back->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

  // A canvas made later but sorted lower paints first.
  GameObject* under = CreateUiObject("Under");
  under->AddComponent<Canvas>()->sortingOrder = -1;
  GameObject* u = CreateUiObject("UnderImage", under->transform());
  u->AddComponent<Image>();

  const UiDrawList& l = Walk();
  // The four are the lower canvas's image, Back, Child and Front. The inactive node and the one
  // with zero alpha leave no item.
  ASSERT_EQ(l.items.size(), 4u);
  EXPECT_EQ(l.items[0].Size(), glm::vec2(100, 100)) << "the lower canvas first";
  const UiItem& b = l.items[1];
  EXPECT_EQ(b.shape, UiShape::RECT) << "without a theme a sprite is a plain box";
  EXPECT_EQ(glm::vec3(b.colour), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(b.colour.a, 0.5f);
  // Corner 0 is the lower left and corner 2 the upper right: 360 - 300 = 60 and 640 - 200 = 440,
  // then 660 and 840.
  EXPECT_EQ(b.corners[0], glm::vec2(60, 440));
  EXPECT_EQ(b.corners[2], glm::vec2(660, 840));
  EXPECT_EQ(l.items[2].colour, glm::vec4(1, 0, 0, 0.5f)) << "its own colour kept, group alpha inherited";
  EXPECT_EQ(l.items[3].corners[0], glm::vec2(75, 75));
}

TEST_F(UiWalkFixture, ButtonStatesChangeTheLook) {
  Image* image = Picture("Play", {360, 300}, {200, 100});
  auto* button = image->gameObject()->AddComponent<Button>();
  const glm::vec4 normal = Walk().items.at(0).colour;
  const glm::vec2 normalSize = list.items.at(0).Size();

  // The press stays down until Release, so the next walk sees the button held.
  input->Press({360, 300});
  const UiItem pressed = Walk().items.at(0);
  EXPECT_LT(pressed.colour.r, normal.r);
  EXPECT_NEAR(pressed.Size().x, normalSize.x * UiWalk::PRESSED_SCALE, 1e-3f);
  // Opposite corners add up to twice the centre, 2 * 360 = 720, whatever the scale.
  EXPECT_NEAR(pressed.corners[0].x + pressed.corners[2].x, 720.0f, 1e-3f) << "sinks about its centre";
  input->Release();
  // One more frame lets the button leave its pressed state, which would otherwise mix into the
  // disabled look checked next.
  Walk();

  image->color = {1, 0, 0, 1};
  button->SetInteractable(false);
  const UiItem disabled = Walk().items.at(0);
  EXPECT_LT(disabled.colour.a, 1.0f);
  EXPECT_GT(disabled.colour.g, 0.0f) << "washed toward grey";
  EXPECT_LT(disabled.colour.r, 0.784f);
  EXPECT_EQ(disabled.Size(), normalSize);
}

TEST_F(UiWalkFixture, LabelsBecomeLinesAtThePixelSize) {
  GameObject* o = Node("Label", {360, 640}, {400, 200});
  auto* t = o->AddComponent<Text>();
  t->text = "ab\ncdef";
  t->fontSize = 20;
  t->alignment = TextAnchor::MIDDLE_CENTER;
  t->color = {0, 0, 1, 1};
  const UiDrawList& l = Walk();
  ASSERT_EQ(l.items.size(), 2u);
  EXPECT_EQ(l.items[0].kind, UiItem::Kind::TEXT);
  EXPECT_EQ(l.items[0].text, "ab");
  EXPECT_EQ(l.items[0].pixelSize, 20);
  EXPECT_EQ(l.items[1].Size(), glm::vec2(40, 20));
  // Block of 24 + 20 px centred on y = 640; lines centred on x = 360.
  EXPECT_EQ(l.items[0].corners[1], glm::vec2(350, 662));
  // The 44 px block spans 662 down to 618. The second line's top is 662 - 24 = 638, so its bottom
  // is 618, and its left edge is 360 - 40 / 2 = 340.
  EXPECT_EQ(l.items[1].corners[0], glm::vec2(340, 618));
  EXPECT_EQ(l.items[1].colour, glm::vec4(0, 0, 1, 1));

  // A window twice the reference width doubles the label's pixels.
  Screen::SetSize(1440, 2560);
  const UiDrawList& big = Walk();
  ASSERT_EQ(big.items.size(), 2u);
  EXPECT_EQ(big.items[0].pixelSize, 40);
  // The label's centre is now at x = 720 and "cdef" is 4 * 40 / 2 = 80 px wide, so it starts at
  // 680.
  EXPECT_NEAR(big.items[1].corners[0].x, 680.0f, 1.0f);
}

TEST_F(UiWalkFixture, MaskClipsDescendantsAndToastGoesOnTop) {
  Image* view = Picture("Viewport", {360, 640}, {300, 300});
  view->gameObject()->AddComponent<RectMask2D>();
  // Centred on the viewport's lower-left corner and far wider than it, so the row sticks out of
  // the mask. The row's own corners are not cut; the item carries the clip rectangle instead.
  Picture("Row", {0, 0}, {1000, 50}, view->transform());
  Picture("Outside", {600, 100}, {50, 50});
  Toast::Show("Loading ads timeout", ToastPosition::TOP);
  const UiDrawList& l = Walk();
  // Viewport, row, outside box, then the toast's box and its text.
  ASSERT_EQ(l.items.size(), 5u);
  EXPECT_TRUE(l.items[0].clipped) << "the mask's own picture clips to itself";
  EXPECT_TRUE(l.items[1].clipped);
  // The viewport's own rectangle: 360 ± 150 across and 640 ± 150 up.
  EXPECT_EQ(l.items[1].clipMin, glm::vec2(210, 490));
  EXPECT_EQ(l.items[1].clipMax, glm::vec2(510, 790));
  EXPECT_FALSE(l.items[2].clipped);
  EXPECT_EQ(l.items[3].shape, UiShape::ROUNDED);
  EXPECT_GT(l.items[3].corners[0].y, 1000.0f) << "a top toast sits near the top";
  EXPECT_EQ(l.items[4].text, "Loading ads timeout");
}

// A live picture goes between what lies under it and what lies over it
// (its own children), clipped as its node is; one without a camera, or
// hidden, is not drawn.
TEST_F(UiWalkFixture, LabelsAndToastsAreDrawnInThePlayersLanguage) {
  std::ifstream in(std::string(SPHAERA_I18N_FIXTURES) + "/ru.mo", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  std::optional<MoCatalog> ru = MoCatalog::Parse(bytes.str(), error);
  ASSERT_TRUE(ru) << error;
  // The active catalogue is global, not part of the fixture, so it must be cleared again before
  // the test ends or later tests would draw in Russian.
  SetActiveCatalog(std::make_shared<MoCatalog>(std::move(*ru)), "ru");
  Text* play = Node("Play", {360, 900}, {600, 100})->AddComponent<Text>();
  play->text = "Play";
  Text* level = Node("Level", {360, 700}, {600, 100})->AddComponent<Text>();
  // A message keeps its pattern apart from its arguments, so "Level {0}" is what gets looked up
  // and the 3 is filled in afterwards. Plain text, as in the other labels, is looked up whole and
  // drawn unchanged when the catalogue lacks it.
  level->SetMessage(Message("Level {0}", {"3"}));
  Text* other = Node("Other", {360, 500}, {600, 100})->AddComponent<Text>();
  other->text = "Not in the catalogue";
  // The number picks the plural form by the rules of the language: Russian has a separate form for
  // 5, while English only tells one from many.
  Toast::Show(Message::Plural("You need {0} coin", "You need {0} coins", 5, {"5"}), ToastPosition::TOP);
  std::vector<std::string> drawn;
  for (const UiItem& item : Walk().items)
    if (item.kind == UiItem::Kind::TEXT) drawn.push_back(item.text);
  SetActiveCatalog(nullptr, "");
  EXPECT_EQ(drawn, (std::vector<std::string>{"Играть", "Уровень 3", "Not in the catalogue", "Нужно 5 монет"}));
  // The game, the scripts and the logs keep reading the English.
  EXPECT_EQ(level->text, "Level 3");
  ASSERT_NE(Toast::Current(), nullptr);
  EXPECT_EQ(Toast::Current()->message, "You need 5 coins");
}

TEST_F(UiWalkFixture, ALivePictureTakesItsPlaceInThePaintingOrder) {
  Camera* camera = CreateObject("PictureCamera")->AddComponent<Camera>();
  camera->forPicture = true;
  Image* view = Picture("Viewport", {360, 640}, {300, 300});
  view->gameObject()->AddComponent<RectMask2D>();
  // Centred on the viewport's left edge, so half of the frame lies outside the mask.
  GameObject* frame = Node("Frame", {0, 150}, {200, 200}, view->transform());
  frame->AddComponent<Image>();
  frame->AddComponent<SceneImage>()->camera = camera;
  Picture("Badge", {100, 100}, {40, 40}, frame->transform());
  GameObject* blank = Node("Blank", {600, 100}, {50, 50});
  blank->AddComponent<SceneImage>();
  GameObject* hidden = Node("Hidden", {600, 100}, {50, 50});
  hidden->AddComponent<SceneImage>()->camera = camera;
  hidden->SetActive(false);
  const UiDrawList& l = Walk();
  ASSERT_EQ(l.ports.size(), 1u);
  const UiScenePort& port = l.ports[0];
  EXPECT_EQ(port.camera, camera);
  // The position counts the items painted before the picture: the viewport is item 0, the frame's
  // image item 1 and the badge item 2.
  EXPECT_EQ(port.at, 2u) << "over the viewport and the frame, under the badge";
  EXPECT_EQ(l.items.size(), 3u);
  // The frame's centre is (210, 490 + 150) = (210, 640), and 100 to each side gives 110 to 310 and
  // 540 to 740. The bounds stay whole, with the mask's rectangle carried beside them.
  EXPECT_EQ(port.min, glm::vec2(110, 540));
  EXPECT_EQ(port.max, glm::vec2(310, 740));
  ASSERT_TRUE(port.clipped);
  EXPECT_EQ(port.clipMin, glm::vec2(210, 490));
  EXPECT_EQ(port.clipMax, glm::vec2(510, 790));
}

TEST_F(UiWalkFixture, ThemedButtonDrawsShadowShapeIconAndHidesItsCaption) {
  UiTheme theme;
  std::string error;
  ASSERT_TRUE(theme.Parse(R"({"text": {"shadow": "#0008", "shadowOffset": [0, -2]},
      "sprites": {"close": {"shape": "circle", "fill": ["#f00", "#800"], "pressed": "#00f",
                            "shadow": "#0008", "shadowOffset": [0, -4], "shadowBlur": 5,
                            "outline": "#fff", "outlineWidth": 3,
                            "icon": "x", "iconColour": "#fff", "iconScale": 0.5, "hideCaption": true}}})",
                          [](std::string_view n) { return std::string(n); }, &error))
      << error;
  Image* image = Picture("Close", {360, 300}, {100, 100});
  image->sprite = "close";
  image->color = {0.2f, 0.9f, 0.2f, 1.0f};  // the scene's colour gives way to the theme's fill
  image->gameObject()->AddComponent<Button>();
  GameObject* caption = Node("Text", {50, 50}, {100, 100}, image->transform());
  caption->AddComponent<Text>()->text = "X";
  Node("Tip", {360, 600}, {200, 50})->AddComponent<Text>()->text = "tip";
  const UiWalkStyle style{nullptr, &metrics, &theme};
  engine.RunFrames(1);
  UiWalk::Collect(engine, {720, 1280}, metrics, list, style);
  // Shadow, circle, icon for the button (no caption); the tip's line.
  ASSERT_EQ(list.items.size(), 4u);
  const UiItem& shadow = list.items[0];
  const UiItem& shape = list.items[1];
  const UiItem& icon = list.items[2];
  EXPECT_EQ(shadow.shape, UiShape::CIRCLE);
  // The blur is passed on as the inset, and the shadow's box is larger than the shape to hold it.
  EXPECT_FLOAT_EQ(shadow.inset, 5.0f);
  EXPECT_GT(shadow.Size().x, shape.Size().x) << "room for the blur";
  EXPECT_EQ(shape.colour, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(shape.gradient);
  EXPECT_NEAR(shape.bottomColour.r, 0x88 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(shape.outlineWidth, 3.0f);
  EXPECT_EQ(icon.kind, UiItem::Kind::TEXT);
  EXPECT_EQ(icon.font, UiItem::Font::ICON);
  EXPECT_EQ(icon.pixelSize, 50);
  // The icon is 100 * 0.5 = 50 px high and 25 wide. Its left edge would be 360 - 12.5 = 347.5,
  // rounded to 348, and its bottom is 300 - 25 = 275.
  EXPECT_EQ(icon.corners[0], glm::vec2(348, 275)) << "centred on the button, on whole pixels";
  EXPECT_EQ(list.items[3].text, "tip");
  EXPECT_EQ(list.items[3].textShadow, glm::vec4(0, 0, 0, 0x88 / 255.0f)) << "text over a shadow";
  EXPECT_EQ(list.items[3].textShadowOffset, glm::vec2(0, -2));

  input->Press({360, 300});
  engine.RunFrames(1);
  UiWalk::Collect(engine, {720, 1280}, metrics, list, style);
  // Item 1 is still the shape, as the shadow comes before it. The single pressed colour replaces
  // the whole gradient, so the gradient flag must go off too.
  EXPECT_EQ(list.items.at(1).colour, glm::vec4(0, 0, 1, 1)) << "the theme's pressed colour";
  EXPECT_FALSE(list.items.at(1).gradient);
}

TEST_F(UiWalkFixture, ARoadTileCarriesTheRoadsPatternToTheRenderer) {
  UiTheme theme;
  std::string error;
  ASSERT_TRUE(theme.Parse(R"({"sprites": {"ice": {"shape": "rounded", "pattern": "road_ice", "patternSpan": 12,
                                                   "shadow": "#0008"}}})",
                          [](std::string_view n) { return std::string(n); }, &error))
      << error;
  Picture("Tile", {360, 640}, {160, 160})->sprite = "ice";
  Picture("Plain", {360, 300}, {160, 160});
  const UiWalkStyle style{nullptr, &metrics, &theme};
  engine.RunFrames(1);
  UiWalk::Collect(engine, {720, 1280}, metrics, list, style);
  ASSERT_EQ(list.items.size(), 3u) << "the tile's shadow and shape, the plain box";
  const RoadPattern ice = RoadPattern::For("road_ice");
  EXPECT_EQ(list.items[0].pattern, 0) << "a shadow has no pattern";
  const UiItem& tile = list.items[1];
  // The draw list carries the pattern kind as a plain number, with 0 for no pattern, so the order
  // of the enum's values matters to whatever reads it.
  EXPECT_EQ(tile.pattern, static_cast<int>(ice.kind));
  EXPECT_FLOAT_EQ(tile.patternPeriod, ice.period);
  EXPECT_FLOAT_EQ(tile.patternContrast, ice.contrast);
  EXPECT_FLOAT_EQ(tile.patternSpan, 12.0f);
  EXPECT_EQ(list.items[2].pattern, 0);
}

TEST_F(UiWalkFixture, AClearHitAreaCanShowARowOfIcons) {
  UiTheme theme;
  std::string error;
  ASSERT_TRUE(theme.Parse(R"({"sprites": {"row": {"shape": "none", "ownAlpha": true, "icon": "s", "iconRepeat": 3,
                                                   "iconScale": 1.0},
                                          "clear": {"shape": "rect", "icon": "s"}}})",
                          [](std::string_view n) { return std::string(n); }, &error))
      << error;
  Image* row = Picture("Row", {360, 300}, {300, 100});
  row->sprite = "row";
  // An image with zero alpha is normally left out of the list. The look's ownAlpha makes this one
  // draw anyway, while "clear" below has an icon but no such flag and stays undrawn.
  row->color = {1, 1, 1, 0};  // the scene keeps it clear
  Image* clear = Picture("Clear", {360, 600}, {100, 100});
  clear->sprite = "clear";
  clear->color = {1, 1, 1, 0};
  const UiWalkStyle style{nullptr, &metrics, &theme};
  engine.RunFrames(1);
  UiWalk::Collect(engine, {720, 1280}, metrics, list, style);
  ASSERT_EQ(list.items.size(), 3u) << "three icons for the row, nothing for the plain clear image";
  for (int k = 0; k < 3; ++k) {
    const glm::vec2 c = (list.items[k].corners[0] + list.items[k].corners[2]) * 0.5f;
    // The row spans 210 to 510, so three equal cells have their centres at 260, 360 and 460. The
    // tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(c.x, 260.0f + 100.0f * k, 1.0f) << k;
    EXPECT_EQ(list.items[k].pixelSize, 100);
  }
}

TEST(TextLayout, AlignmentPlacesTheBlock) {
  struct Case {
    TextAnchor anchor;
    glm::vec2 firstOrigin;  // 2-glyph line at 20 px in a 100 × 100 box, two lines ("ab\ncdef")
    glm::vec2 secondOrigin;
  };
  // Origins are the lower-left corners of the lines, with y going up. In the middle case the 44 px
  // block starts at 50 + 22 = 72, so the first line sits at 72 - 20 = 52 and the second 24 lower
  // at 28; their widths of 20 and 40 give x = 40 and 30.
  const Case cases[] = {
      {TextAnchor::UPPER_LEFT, {0, 80}, {0, 56}},
      {TextAnchor::MIDDLE_CENTER, {40, 52}, {30, 28}},
      {TextAnchor::LOWER_RIGHT, {80, 24}, {60, 0}},
  };
  for (const Case& c : cases) {
    const auto lines = TextLayout::Lay("ab\ncdef", {100, 100}, 20, 1.0f, c.anchor, FixedMetrics());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].origin, c.firstOrigin) << static_cast<int>(c.anchor);
    EXPECT_EQ(lines[1].origin, c.secondOrigin) << static_cast<int>(c.anchor);
  }
  // Blank lines keep their height; NaN spacing counts as 1.
  const auto gap = TextLayout::Lay("a\n\nb", {0, 0}, 10, NAN, TextAnchor::UPPER_LEFT, FixedMetrics());
  // The blank line yields no entry but still takes its 12 px, so "b" lies 2 * 12 = 24 below "a".
  ASSERT_EQ(gap.size(), 2u);
  EXPECT_EQ(gap[0].origin.y - gap[1].origin.y, 24.0f);
}


}  // namespace
}  // namespace sph

namespace sph {
namespace {

TEST(RoadPattern, NamesChooseKindsAndSteadyVariants) {
  // Case is ignored, and a pattern word wins over the general "road": "Road_Stripes_2" becomes
  // stripes, while "road3" falls back to asphalt.
  const std::pair<const char*, RoadPatternKind> kinds[] = {
      {"", RoadPatternKind::NONE},
      {"Road_Stripes_2", RoadPatternKind::STRIPES},
      {"checker_blue", RoadPatternKind::CHECKER},
      {"road3", RoadPatternKind::ASPHALT},
  };
  for (const auto& [name, kind] : kinds) EXPECT_EQ(RoadPattern::For(name).kind, kind) << name;
  EXPECT_NE(RoadPattern::For("tex_a").kind, RoadPatternKind::NONE) << "any other name still gets a pattern";
  // The period is derived from the name without regard to case, so a surface looks the same each
  // time, while road3 and road4 share a kind and still differ.
  EXPECT_EQ(RoadPattern::For("road3").period, RoadPattern::For("ROAD3").period);
  EXPECT_NE(RoadPattern::For("road3").period, RoadPattern::For("road4").period);
}

}  // namespace
}  // namespace sph
