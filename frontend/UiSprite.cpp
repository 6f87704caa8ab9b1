/*
 * Derives a shape and a colour from the words in a sprite's name. For lowercases the name, picks
 * the shape from the first group of words that matches, then takes the first listed colour word
 * or, failing that, a colour computed from the name's hash. BaseColour later decides whether that
 * colour or the graphic's own is used. Nothing is stored between calls, so equal names give equal
 * looks.
 */
#include "frontend/UiSprite.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace sph {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Matches anywhere in the name, not just whole words, so the order of the tests in For decides
// between overlapping words.
bool Has(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

// FNV-1a: stable across runs and platforms, unlike std::hash.
uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

UiSpriteLook UiSprite::For(std::string_view spriteName) {
  UiSpriteLook look;
  if (spriteName.empty()) return look;
  const std::string n = Lower(spriteName);

  // "ring" before "round"/"circle" so "round_ring" is a ring.
  if (Has(n, "ring") || Has(n, "outline") || Has(n, "frame_circle")) look.shape = UiShape::RING;
  else if (Has(n, "circle") || Has(n, "dot") || Has(n, "knob") || Has(n, "handle") || Has(n, "coin") ||
           Has(n, "ball") || Has(n, "avatar"))
    look.shape = UiShape::CIRCLE;
  else if (Has(n, "diamond") || Has(n, "gem") || Has(n, "star")) look.shape = UiShape::DIAMOND;
  else if (Has(n, "round") || Has(n, "button") || Has(n, "btn") || Has(n, "panel") || Has(n, "popup") ||
           Has(n, "bar") || Has(n, "toggle") || Has(n, "switch") || Has(n, "level"))
    look.shape = UiShape::ROUNDED;

  struct Named {
    std::string_view word;
    glm::vec4 colour;
  };
  // Longer words first where one holds another ("darkgrey" before "grey").
  static const std::array<Named, 17> NAMED{{
      {"white", {1.0f, 1.0f, 1.0f, 1.0f}},       {"black", {0.08f, 0.08f, 0.1f, 1.0f}},
      {"dark", {0.16f, 0.17f, 0.22f, 1.0f}},     {"grey", {0.6f, 0.6f, 0.64f, 1.0f}},
      {"gray", {0.6f, 0.6f, 0.64f, 1.0f}},       {"red", {0.9f, 0.26f, 0.24f, 1.0f}},
      {"green", {0.3f, 0.78f, 0.36f, 1.0f}},     {"blue", {0.24f, 0.5f, 0.92f, 1.0f}},
      {"yellow", {1.0f, 0.84f, 0.2f, 1.0f}},     {"gold", {1.0f, 0.76f, 0.15f, 1.0f}},
      {"coin", {1.0f, 0.8f, 0.2f, 1.0f}},        {"orange", {1.0f, 0.55f, 0.15f, 1.0f}},
      {"purple", {0.6f, 0.35f, 0.85f, 1.0f}},    {"pink", {1.0f, 0.5f, 0.7f, 1.0f}},
      {"lock", {0.45f, 0.45f, 0.5f, 1.0f}},      {"on", {0.3f, 0.78f, 0.36f, 1.0f}},
      {"off", {0.55f, 0.55f, 0.58f, 1.0f}},
  }};
  // The first hit in table order wins, not the first in the name: "coin_gold" gets gold's colour.
  for (const Named& c : NAMED) {
    // "on"/"off" only as a whole last word ("sound_on"), not inside "button".
    if (c.word == "on" || c.word == "off") {
      const size_t len = c.word.size();
      // The name must be longer than the word, so a character exists before it to test.
      // "button_on" matches, "button" fails on the 't', and a bare "on" goes on to the hash.
      if (n.size() > len && n.compare(n.size() - len, len, c.word) == 0 && !std::isalpha(static_cast<unsigned char>(n[n.size() - len - 1]))) {
        look.colour = c.colour;
        return look;
      }
      continue;
    }
    if (Has(n, c.word)) {
      look.colour = c.colour;
      return look;
    }
  }
  // A pleasant hue from the name; saturation and value kept in a band so
  // white text stays readable on it.
  const uint32_t h = Hash(n);
  // Hue in sixths of the colour wheel, from 0 to just under 6. The shifts take other bits of the
  // hash for saturation and value.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.45f + 0.25f * static_cast<float>((h >> 9) % 100u) / 100.0f;
  const float v = 0.7f + 0.2f * static_cast<float>((h >> 17) % 100u) / 100.0f;
  // HSV to RGB. Hue 1.5, s 0.5 and v 0.8 give c = 0.4, x = 0.2 and m = 0.4, so case 1 ends as
  // (0.6, 0.8, 0.4).
  const float c = v * s, x = c * (1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f)), m = v - c;
  glm::vec3 rgb;
  switch (static_cast<int>(hue)) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
  }
  look.colour = glm::vec4(rgb + glm::vec3(m), 1.0f);
  return look;
}

glm::vec4 UiSprite::BaseColour(const UiSpriteLook& look, glm::vec4 graphicColour) {
  // White must match exactly. Both alphas multiply here, while a tinted graphic ignores the
  // sprite's colour and alpha.
  if (glm::vec3(graphicColour) == glm::vec3(1.0f)) return glm::vec4(glm::vec3(look.colour), graphicColour.a * look.colour.a);
  return graphicColour;
}

}  // namespace sph
