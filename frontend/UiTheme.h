#pragma once
// The interface's skin: how each sprite name the scenes use looks — shape,
// flat or vertical-gradient fill, outline, drop shadow, an icon glyph from
// the icon font, and the colours of its normal, pressed and disabled states —
// read from one JSON file (assets/ui/theme.json). Adding a screen adds names
// to that file, not code to the renderer.
//
//   { "text":    { "shadow": "#0008", "shadowOffset": [2, -3], "outline": "#000a", "outlineWidth": 2 },
//     "sprites": { "setting": { "shape": "circle", "fill": ["#6cf", "#28d"],
//                               "outline": "#fff", "outlineWidth": 4,
//                               "shadow": "#0006", "shadowOffset": [0, -6], "shadowBlur": 8,
//                               "icon": "settings", "iconColour": "#fff", "iconScale": 0.6,
//                               "pressed": ["#49c", "#16a"], "disabled": "#889" },
//                  "road_ice": { "shape": "rounded", "pattern": "road_ice", "patternSpan": 10 } } }
//
// Colours are "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa". Lengths are canvas
// units (720 × 1280 reference canvas), scaled with the interface. A fill of
// two colours runs from the top colour to the bottom one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

#include "frontend/RoadPattern.h"
#include "frontend/UiDrawList.h"

namespace sph {

// A fill: `top` down to `bottom` (the same colour for a flat fill).
struct UiFillColours {
  glm::vec4 top{1.0f};
  glm::vec4 bottom{1.0f};
};

struct UiLook {
  UiShape shape = UiShape::RECT;
  // Without a fill the scene's own colour for the image shows (tinted by the control).
  std::optional<UiFillColours> fill;
  std::optional<UiFillColours> pressed;   // default: the fill darkened by the control's tint
  std::optional<UiFillColours> disabled;  // default: the fill washed toward grey
  float cornerRadius = -1.0f;             // ROUNDED only; < 0: picked from the size
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;
  glm::vec4 shadow{0.0f};
  glm::vec2 shadowOffset{0.0f, -4.0f};
  float shadowBlur = 6.0f;
  // Soft edge width, canvas units (a glow); 0 keeps edges one pixel soft.
  float softness = 0.0f;
  std::string icon;       // glyph name in the icon font; empty for none
  std::string iconText;   // the glyph as UTF-8, resolved when the theme is loaded
  glm::vec4 iconColour{1.0f};
  float iconScale = 0.6f;  // of the image's smaller side
  glm::vec2 iconOffset{0.0f};  // fraction of the image's size, from its centre
  int iconRepeat = 1;  // glyphs side by side across the image's width (a row of stars)
  // The icon stands for the button's caption: the labels inside it are not drawn.
  bool hideCaption = false;
  // Drawn at the look's own alpha, whatever alpha the scene gave the image
  // (an image the scene keeps clear as a hit area can still show a look).
  bool ownAlpha = false;
  // A road surface shown as the road shows it: "pattern" names the surface
  // (a texture name, as a road's material gives it) or spells a pattern out
  // ({"kind": "stripes" | "checker" | "asphalt", "period": world units,
  // "contrast": 0..1}); without a "fill" the surface's own colour fills the
  // image, lit from above. The pattern is laid over `patternSpan` world
  // units across the image.
  std::optional<RoadPattern> pattern;
  float patternSpan = 10.0f;
};

struct UiTextLook {
  glm::vec4 shadow{0.0f};  // alpha 0: no shadow
  glm::vec2 shadowOffset{2.0f, -3.0f};
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;  // canvas units
};

class UiTheme {
 public:
  // Resolves icon names to glyphs: the UTF-8 text of a name, empty when unknown.
  using GlyphLookup = std::function<std::string(std::string_view)>;

  // Parses the theme. False with `error` ("sprites.close.fill: not a colour")
  // on malformed JSON or a bad value; an icon name the lookup does not know
  // is reported in `warnings` and the look goes without its icon.
  bool Parse(std::string_view json, const GlyphLookup& glyphs, std::string* error, std::string* warnings = nullptr);

  // The look of a sprite. A name with no entry (or an empty name) is a plain
  // rectangle of the scene's colour; an unknown name is logged once.
  const UiLook& For(std::string_view sprite) const;
  bool Has(std::string_view sprite) const { return looks_.count(std::string(sprite)) > 0; }
  const UiTextLook& text() const { return text_; }
  size_t size() const { return looks_.size(); }

  // "#rgb[a]" or "#rrggbb[aa]" to 0..1 colour; nothing for anything else.
  static std::optional<glm::vec4> ParseColour(std::string_view text);

 private:
  std::unordered_map<std::string, UiLook> looks_;
  UiTextLook text_;
  UiLook plain_;
  mutable std::unordered_set<std::string> reported_;
};

}  // namespace sph
