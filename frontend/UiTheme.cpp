/*
 * Reads a JSON theme into text settings and one look per sprite name, and hands those looks out.
 * Parse drives the helpers, which check each value and throw Bad with the path of the offending
 * key. Parse catches that as well as the JSON library's own exceptions, and a failed parse leaves
 * no sprite looks. A missing glyph is just a warning. Afterwards For looks names up and falls back
 * to a plain look.
 */
#include "frontend/UiTheme.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sph {
namespace {

using nlohmann::json;

// Carries the error message from the helpers up to Parse, which copies it into the caller's error
// string.
struct Bad {
  std::string where;
};

// How much lighter and darker a surface's colour fills the top and the bottom
// of an image that shows it (the lit road reads a little above its colour).
constexpr float PATTERN_TOP_LIGHT = 1.15f;
constexpr float PATTERN_BOTTOM_LIGHT = 0.85f;

// The match is exact and case-sensitive; no match gives nullopt, and ParseLook turns that into an
// error.
std::optional<UiShape> ShapeNamed(const std::string& name) {
  static const std::pair<const char*, UiShape> SHAPES[] = {
      {"rect", UiShape::RECT},       {"rounded", UiShape::ROUNDED}, {"circle", UiShape::CIRCLE},
      {"ring", UiShape::RING},       {"diamond", UiShape::DIAMOND}, {"pill", UiShape::PILL},
      {"none", UiShape::NONE},
  };
  for (const auto& [n, s] : SHAPES)
    if (name == n) return s;
  return std::nullopt;
}

glm::vec4 Colour(const json& v, const std::string& where) {
  if (v.is_string())
    if (auto c = UiTheme::ParseColour(v.get<std::string>())) return *c;
  // Reached both for a value that isn't a string and for a string that ParseColour rejects.
  throw Bad{where + ": not a colour"};
}

// One colour (flat) or [top, bottom].
UiFillColours Fill(const json& v, const std::string& where) {
  // An array of another length falls through to Colour and is rejected there as not a colour.
  if (v.is_array() && v.size() == 2) return {Colour(v[0], where + "[0]"), Colour(v[1], where + "[1]")};
  const glm::vec4 c = Colour(v, where);
  return {c, c};
}

float Number(const json& v, const std::string& where) {
  // Checked before get, so the error names the key's path rather than being the library's general
  // type error.
  if (!v.is_number()) throw Bad{where + ": not a number"};
  return v.get<float>();
}

glm::vec2 Pair(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2) throw Bad{where + ": not [x, y]"};
  return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]")};
}

// Accepts either the name of a known surface or an object that spells the pattern out. Both ways
// end with a kind other than NONE or with an exception.
RoadPattern PatternOf(const json& v, const std::string& where) {
  if (v.is_string()) {
    RoadPattern p = RoadPattern::For(v.get<std::string>());
    if (p.kind == RoadPatternKind::NONE) throw Bad{where + ": no pattern named ''"};
    return p;
  }
  if (!v.is_object()) throw Bad{where + ": not a surface name or {kind, period, contrast}"};
  RoadPattern p;
  // Starting from NONE lets the check after the loop notice an object that lacks "kind".
  p.kind = RoadPatternKind::NONE;
  for (const auto& [key, f] : v.items()) {
    const std::string at = where + "." + key;
    if (key == "kind") {
      static const std::pair<const char*, RoadPatternKind> KINDS[] = {
          {"stripes", RoadPatternKind::STRIPES}, {"checker", RoadPatternKind::CHECKER}, {"asphalt", RoadPatternKind::ASPHALT}};
      for (const auto& [n, k] : KINDS)
        if (f.is_string() && f.get<std::string>() == n) p.kind = k;
      if (p.kind == RoadPatternKind::NONE) throw Bad{at + ": not one of stripes, checker, asphalt"};
    } else if (key == "period") {
      p.period = Number(f, at);
      if (!(p.period > 0.0f)) throw Bad{at + ": must be > 0"};
    } else if (key == "contrast") {
      p.contrast = Number(f, at);
      // Written as a negated range test so that NaN, which fails every comparison, is rejected as
      // well.
      if (!(p.contrast >= 0.0f && p.contrast <= 1.0f)) throw Bad{at + ": must be 0 … 1"};
    } else {
      throw Bad{at + ": unknown key"};
    }
  }
  if (p.kind == RoadPatternKind::NONE) throw Bad{where + ": no kind"};
  return p;
}

// Builds one look from its JSON object. Unknown keys are errors, so a misspelt key can't be
// silently ignored. Rules that involve several keys are applied after the loop, once every key has
// been read.
UiLook ParseLook(const json& o, const std::string& where, const UiTheme::GlyphLookup& glyphs, std::string& warnings) {
  if (!o.is_object()) throw Bad{where + ": not an object"};
  UiLook look;
  for (const auto& [key, v] : o.items()) {
    const std::string at = where + "." + key;
    if (key == "shape") {
      const auto s = v.is_string() ? ShapeNamed(v.get<std::string>()) : std::nullopt;
      if (!s) throw Bad{at + ": not one of rect, rounded, circle, ring, diamond, pill, none"};
      look.shape = *s;
    } else if (key == "fill") {
      look.fill = Fill(v, at);
    } else if (key == "pressed") {
      look.pressed = Fill(v, at);
    } else if (key == "disabled") {
      look.disabled = Fill(v, at);
    } else if (key == "radius") {
      look.cornerRadius = Number(v, at);
    } else if (key == "outline") {
      look.outline = Colour(v, at);
      // An outline colour alone is enough to show an outline. The library's default object type
      // iterates keys in sorted order, so "outline" comes before "outlineWidth" and an explicit
      // width, even 0, replaces this default.
      if (look.outlineWidth <= 0.0f) look.outlineWidth = 3.0f;
    } else if (key == "outlineWidth") {
      look.outlineWidth = Number(v, at);
    } else if (key == "shadow") {
      look.shadow = Colour(v, at);
    } else if (key == "shadowOffset") {
      look.shadowOffset = Pair(v, at);
    } else if (key == "shadowBlur") {
      look.shadowBlur = Number(v, at);
    } else if (key == "softness") {
      look.softness = Number(v, at);
    } else if (key == "icon") {
      if (!v.is_string()) throw Bad{at + ": not a glyph name"};
      look.icon = v.get<std::string>();
    } else if (key == "iconColour") {
      look.iconColour = Colour(v, at);
    } else if (key == "iconScale") {
      look.iconScale = Number(v, at);
    } else if (key == "iconOffset") {
      look.iconOffset = Pair(v, at);
    } else if (key == "iconRepeat") {
      // The type is tested first, so 2.0 is refused although its value is whole.
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 32) throw Bad{at + ": not a count 1 … 32"};
      look.iconRepeat = v.get<int>();
    } else if (key == "pattern") {
      look.pattern = PatternOf(v, at);
    } else if (key == "patternSpan") {
      look.patternSpan = Number(v, at);
      if (!(look.patternSpan > 0.0f)) throw Bad{at + ": must be > 0"};
    } else if (key == "hideCaption" || key == "ownAlpha") {
      if (!v.is_boolean()) throw Bad{at + ": not true or false"};
      (key == "hideCaption" ? look.hideCaption : look.ownAlpha) = v.get<bool>();
    } else {
      throw Bad{at + ": unknown key"};
    }
  }
  if (look.outlineWidth < 0.0f || look.shadowBlur < 0.0f || look.softness < 0.0f || !(look.iconScale > 0.0f))
    throw Bad{where + ": outlineWidth, shadowBlur and softness must be >= 0, iconScale > 0"};
  // An explicit fill wins over the surface's colour. Testing after the loop makes this independent
  // of key order.
  if (look.pattern && look.pattern->colour && !look.fill) {
    // The surface's own colour, lighter at the top as the road is under its light.
    const glm::vec3 c = *look.pattern->colour;
    // A channel of 0.9 gives 1.035 at the top, cut to 1, and 0.765 at the bottom. The darker end
    // needs no limit, since its factor is below 1.
    look.fill = UiFillColours{glm::vec4(glm::min(c * PATTERN_TOP_LIGHT, glm::vec3(1.0f)), 1.0f),
                              glm::vec4(c * PATTERN_BOTTOM_LIGHT, 1.0f)};
  }
  if (!look.icon.empty()) {
    // An empty lookup function counts as finding no glyph. The look is kept either way, with empty
    // icon text and a line added to the warnings.
    look.iconText = glyphs ? glyphs(look.icon) : std::string();
    if (look.iconText.empty()) warnings += where + ": no glyph named '" + look.icon + "' in the icon font\n";
  }
  return look;
}

// Value of one hex digit in either case, or -1 for another character.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Accepts # followed by 3, 4, 6 or 8 hex digits, and nullopt stands for anything else. With 3 or 6
// digits no alpha is given, and it stays at the initial 1.
std::optional<glm::vec4> UiTheme::ParseColour(std::string_view t) {
  if (t.empty() || t[0] != '#') return std::nullopt;
  t.remove_prefix(1);
  const size_t n = t.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  glm::vec4 c(1.0f);
  for (size_t i = 0; i < channels; ++i) {
    int v = 0;
    if (shortForm) {
      const int h = Hex(t[i]);
      if (h < 0) return std::nullopt;
      // Multiplying by 17 doubles the digit: 'a' is 10, and 10 * 17 = 170 = 0xaa. So "#fa0" equals
      // "#ffaa00".
      v = h * 17;
    } else {
      const int hi = Hex(t[2 * i]), lo = Hex(t[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      v = hi * 16 + lo;
    }
    c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
  }
  return c;
}

// Replaces the previous theme, even if the new text turns out to be bad. `warnings` is written on
// success alone, and is then overwritten even when there is nothing to report.
bool UiTheme::Parse(std::string_view text, const GlyphLookup& glyphs, std::string* error, std::string* warnings) {
  looks_.clear();
  text_ = UiTextLook{};
  // Forgetting the reported names lets For warn about them again under the new theme.
  reported_.clear();
  std::string warned;
  try {
    const json doc = json::parse(text);
    if (!doc.is_object()) throw Bad{"theme: not an object"};
    if (doc.contains("text")) {
      const json& t = doc["text"];
      if (!t.is_object()) throw Bad{"text: not an object"};
      for (const auto& [key, v] : t.items()) {
        if (key == "shadow") text_.shadow = Colour(v, "text.shadow");
        else if (key == "shadowOffset") text_.shadowOffset = Pair(v, "text.shadowOffset");
        else if (key == "outline") text_.outline = Colour(v, "text.outline");
        else if (key == "outlineWidth") text_.outlineWidth = Number(v, "text.outlineWidth");
        else throw Bad{"text." + key + ": unknown key"};
      }
    }
    if (doc.contains("sprites")) {
      const json& s = doc["sprites"];
      if (!s.is_object()) throw Bad{"sprites: not an object"};
      for (const auto& [name, o] : s.items()) looks_[name] = ParseLook(o, "sprites." + name, glyphs, warned);
    }
  } catch (const json::exception& e) {
    if (error) *error = std::string("theme: ") + e.what();
    // An error can come after some sprites were already stored, so they are dropped to avoid a
    // half-read theme.
    looks_.clear();
    return false;
  } catch (const Bad& b) {
    if (error) *error = b.where;
    looks_.clear();
    return false;
  }
  if (warnings) *warnings = warned;
  return true;
}

// The reference points into this theme, and one to a named look stops being valid at the next
// Parse, which clears the map.
const UiLook& UiTheme::For(std::string_view sprite) const {
  if (sprite.empty()) return plain_;
  const std::string name(sprite);
  if (auto it = looks_.find(name); it != looks_.end()) return it->second;
  // insert reports true just the first time a name is added, so a sprite drawn every frame logs
  // one warning per loaded theme.
  if (reported_.insert(name).second) Log::Warning("theme: no look for sprite '" + name + "'; drawn as a plain box");
  return plain_;
}

}  // namespace sph
