/*
 * Flattens a tree of laid-out rectangles into an ordered list of shapes and text items in pixels,
 * where a later item lies over an earlier one. Collect empties the list, maps graphics to the
 * controls that drive them, walks each canvas from its root and ends with the toast. Walk hands
 * the clip rectangle and the caption switch down the tree and sends a graphic to DrawText or
 * DrawImage, which append through Emit. The control map has to be filled before the walk starts,
 * because DrawImage takes state, tint and sprite from it.
 */
#include "frontend/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"

namespace sph {
namespace {

// The mask rectangle in force, in pixels; min and max mean nothing while `on` is false.
struct Clip {
  bool on = false;
  glm::vec2 min{0.0f}, max{0.0f};
};

// Mixes a colour toward its own luminance and keeps its alpha. Pure red at a share of 0.45 has
// grey 0.299 and becomes about (0.68, 0.13, 0.13).
glm::vec4 Grey(glm::vec4 c, float share) {
  const float grey = glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
  return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), share), c.a);
}

// Corners run lower left, upper left, upper right, lower right, with y upward. The rectangles' own
// corners come in the same order, so corner 3 minus corner 0 is the way right and corner 1 minus
// corner 0 the way up.
void Box(UiItem& item, glm::vec2 lo, glm::vec2 size) {
  item.corners[0] = lo;
  item.corners[1] = lo + glm::vec2(0.0f, size.y);
  item.corners[2] = lo + size;
  item.corners[3] = lo + glm::vec2(size.x, 0.0f);
}

// State for walking one canvas. Collect fills it by position in braces, so the order of the first
// five fields matters, and the references must outlive the walk.
struct Walker {
  const TextMetrics& metrics;
  const TextMetrics& boldMetrics;
  const UiWalkStyle& style;
  UiDrawList& out;
  std::unordered_map<const Graphic*, const Selectable*> controls;
  const UiLook plain{};

  // The pixel size at which the widest line of `text` fits `boxWidth`, from
  // `pixelSize` down to the label's floor.
  static int FitWidth(std::string_view text, int pixelSize, float boxWidth, const TextMetrics& m) {
    // Without a measuring function or a box width there is nothing to fit, so the size stands.
    if (!m.measure || !(boxWidth > 0.0f)) return pixelSize;
    int widest = 0;
    // `<=` lets the last line through even when it is empty. For "ab\ncde" start goes 0, 3, 7, and
    // 7 is past the size of 6, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
      const size_t nl = std::min(text.find('\n', start), text.size());
      widest = std::max(widest, m.measure(text.substr(start, nl - start), pixelSize).x);
      start = nl + 1;
    }
    if (widest <= 0) return pixelSize;
    // The ratio is line width per pixel of font size: 300 pixels measured at size 30 gives 10. The
    // caller keeps pixelSize at 1 or more, so the division holds.
    return Text::ShrinkToWidth(pixelSize, static_cast<float>(widest) / static_cast<float>(pixelSize), boxWidth);
  }

  // Text with the theme's outline and drop shadow.
  void EmitText(UiItem item, const Clip& clip, float pixelsPerUnit) {
    if (!style.theme) {
      Emit(std::move(item), clip);
      return;
    }
    const UiTextLook& look = style.theme->text();
    if (look.outline.a > 0.0f && look.outlineWidth > 0.0f) {
      // The text's alpha scales the outline's, and the shadow's below, so a fading label takes
      // both with it.
      item.outline = look.outline * glm::vec4(1, 1, 1, item.colour.a);
      item.outlineWidth = std::max(1.0f, look.outlineWidth * pixelsPerUnit);
    }
    if (look.shadow.a > 0.0f) {
      item.textShadow = look.shadow * glm::vec4(1, 1, 1, item.colour.a);
      // Whole pixels keep the shadow as crisp as the text: (2, -3) at 0.6 pixels per unit is (1.2,
      // -1.8) and becomes (1, -2).
      item.textShadowOffset = glm::round(look.shadowOffset * pixelsPerUnit);
    }
    Emit(std::move(item), clip);
  }

  void Emit(UiItem item, const Clip& clip) {
    item.clipped = clip.on;
    item.clipMin = clip.min;
    item.clipMax = clip.max;
    out.items.push_back(std::move(item));
  }

  static void Corners(const RectTransform& rt, glm::vec2 c[4]) {
    glm::vec3 w[4];
    rt.GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) c[i] = glm::vec2(w[i]);
  }

  // Draws an image; true when its look hides the captions inside it.
  bool DrawImage(const Graphic& g, const Selectable* control, const Clip& clip) {
    UiItem item;
    Corners(*g.rectTransform(), item.corners);
    const auto* image = dynamic_cast<const Image*>(&g);
    // The control's sprite wins over the image's own, which is how a sprite swap shows. A graphic
    // that is neither gets an empty name and so the plain look.
    const std::string sprite = control ? control->DisplayedSprite() : image ? image->sprite : std::string();
    const UiLook& look = style.theme ? style.theme->For(sprite) : plain;
    const Rect local = g.rectTransform()->rect();
    // Measured before a pressed graphic shrinks, so outline, blur and radius keep their size. An
    // image 100 units tall that covers 150 pixels gives 1.5.
    const float unit = local.height > 0.0f ? item.Size().y / local.height
                       : local.width > 0.0f ? item.Size().x / local.width : 1.0f;  // pixels per canvas unit
    item.shape = look.shape;
    const float alpha = look.ownAlpha ? g.rendererAlpha * GroupAlpha(g.gameObject()) : g.DrawnAlpha();
    // The scene's colour only where the theme gives no fill; its alpha is in DrawnAlpha.
    const glm::vec4 own(glm::vec3(g.color), 1.0f);
    UiFillColours fill = look.fill.value_or(UiFillColours{own, own});
    if (control) {
      const glm::vec4 tint = control->DisplayedTint();
      const SelectionState state = control->CurrentSelectionState();
      // The theme's disabled and pressed colours replace the fill untinted; the tint counts only
      // in the fallbacks and in the other states.
      if (state == SelectionState::DISABLED) {
        fill = look.disabled.value_or(UiFillColours{Grey(fill.top * tint, UiWalk::DISABLED_GREY),
                                                    Grey(fill.bottom * tint, UiWalk::DISABLED_GREY)});
      } else if (state == SelectionState::PRESSED) {
        fill = look.pressed.value_or(UiFillColours{fill.top * tint, fill.bottom * tint});
        glm::vec2 centre(0.0f);
        for (const glm::vec2& p : item.corners) centre += p * 0.25f;
        // Shrinking the corners here, before the shadow and icon are derived from them, makes
        // those sink too. A 100 pixel wide button becomes 95, with 2.5 gone at either side.
        for (glm::vec2& p : item.corners) p = centre + (p - centre) * UiWalk::PRESSED_SCALE;
      } else {
        fill = {fill.top * tint, fill.bottom * tint};
      }
    }
    // Applied after the state is chosen, so the theme's state colours fade with the image as well.
    fill.top.a *= alpha;
    fill.bottom.a *= alpha;
    item.colour = glm::clamp(fill.top, glm::vec4(0.0f), glm::vec4(1.0f));
    item.bottomColour = glm::clamp(fill.bottom, glm::vec4(0.0f), glm::vec4(1.0f));
    // Compared after clamping, so two colours that differ only above 1 count as flat.
    item.gradient = item.bottomColour != item.colour;
    if (look.pattern) {
      item.pattern = static_cast<int>(look.pattern->kind);
      item.patternPeriod = look.pattern->period;
      item.patternContrast = look.pattern->contrast;
      item.patternSpan = look.patternSpan;
    }
    // A negative radius is a marker, not a length, so it is passed on unscaled.
    item.cornerRadius = look.cornerRadius >= 0.0f ? look.cornerRadius * unit : -1.0f;
    item.outline = look.outline * glm::vec4(1, 1, 1, alpha);
    item.outlineWidth = look.outlineWidth * unit;
    item.softness = std::max(1.0f, look.softness * unit);
    // A soft edge fades out inside the image's box, not at its border.
    if (look.softness > 0.0f) item.inset = 0.5f * item.softness;
    if (image && image->type == Image::Type::FILLED) {
      switch (image->fillMethod) {
        case Image::FillMethod::HORIZONTAL: item.fill = UiFill::HORIZONTAL; break;
        case Image::FillMethod::VERTICAL: item.fill = UiFill::VERTICAL; break;
        default: item.fill = UiFill::RADIAL; break;
      }
      item.fillAmount = image->fillAmount();
      item.fillOrigin = image->fillOrigin;
      item.fillClockwise = image->fillClockwise;
    }
    // An invisible image adds no items, not even its icon, yet still reports whether its captions
    // are hidden.
    if (alpha <= 0.0f || (item.fill != UiFill::NONE && item.fillAmount <= 0.0f)) return look.hideCaption;
    const bool disabled = control && control->CurrentSelectionState() == SelectionState::DISABLED;
    if (look.shape != UiShape::NONE && glm::max(item.colour.a, item.bottomColour.a) > 0.0f) {
      // A partly filled image gets no shadow, since the shadow below covers the whole box.
      if (look.shadow.a > 0.0f && item.fill == UiFill::NONE) {
        UiItem shadow = item;
        const float blur = look.shadowBlur * unit;
        const glm::vec2 d = look.shadowOffset * unit;
        glm::vec2 centre(0.0f);
        for (const glm::vec2& p : item.corners) centre += p * 0.25f;
        for (glm::vec2& p : shadow.corners) {
          // Each corner moves out along its diagonal by blur times the square root of 2. On a
          // square with a blur of 6 that is 8.5 pixels, or 6 along each axis. A corner lying on
          // the centre has no direction and only takes the offset.
          const glm::vec2 out = p - centre;
          const float len = glm::length(out);
          p += d + (len > 0.0f ? out / len * blur * 1.41421f : glm::vec2(0.0f));
        }
        // The inset is half the softness, as for a soft image: a blur of 6 gives inset 6 and
        // softness 12.
        shadow.inset = blur;
        shadow.softness = std::max(1.0f, 2.0f * blur);
        shadow.colour = shadow.bottomColour = look.shadow * glm::vec4(1, 1, 1, alpha);
        // The copy brought along the image's gradient, outline and pattern, which a flat shadow
        // must not show.
        shadow.gradient = false;
        shadow.outlineWidth = 0.0f;
        shadow.pattern = 0;
        Emit(std::move(shadow), clip);
      }
      Emit(item, clip);
    }
    for (int k = 0; k < look.iconRepeat && !look.iconText.empty() && style.icons; ++k) {
      const glm::vec2 size = item.Size();
      const float n = static_cast<float>(look.iconRepeat);
      // Each glyph gets an equal share of the width. Three in a 300 by 80 image fit a 100 by 80
      // cell, so a scale of 0.6 gives 48 pixels.
      const int px = std::max(1, static_cast<int>(std::lround(look.iconScale * std::min(size.x / n, size.y))));
      const glm::vec2 glyph(style.icons->measure(look.iconText, px));
      glm::vec2 centre(0.0f);
      for (const glm::vec2& p : item.corners) centre += p * 0.25f;
      // Spreads the glyphs evenly about the centre: with three, the factors are -1/3, 0 and 1/3 of
      // the image's width. A single glyph gets 0 and stays put.
      centre += look.iconOffset * size + (item.corners[3] - item.corners[0]) * ((static_cast<float>(k) + 0.5f) / n - 0.5f);
      UiItem icon;
      icon.kind = UiItem::Kind::TEXT;
      icon.font = UiItem::Font::ICON;
      icon.text = look.iconText;
      icon.pixelSize = px;
      Box(icon, glm::round(centre - glyph * 0.5f), glyph);
      glm::vec4 c = look.iconColour;
      if (disabled) c = Grey(c, UiWalk::DISABLED_GREY);
      c.a *= alpha;
      icon.colour = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
      if (look.shape == UiShape::NONE) EmitText(std::move(icon), clip, unit);  // on its own: the text shadow
      else Emit(std::move(icon), clip);
    }
    return look.hideCaption;
  }

  void DrawText(const Text& t, const Clip& clip) {
    const glm::vec4 colour(glm::vec3(t.color), t.DrawnAlpha());
    if (t.text.empty() || colour.a <= 0.0f) return;
    const std::string shown = t.Shown();  // in the player's language
    const RectTransform& rt = *t.rectTransform();
    glm::vec2 c[4];
    Corners(rt, c);
    const Rect local = rt.rect();
    const glm::vec2 right = c[3] - c[0], up = c[1] - c[0];
    // Pixels per canvas unit along the label's own axes (its size may be 0 on one of them).
    const float scale = local.height > 0.0f ? glm::length(up) / local.height
                        : local.width > 0.0f ? glm::length(right) / local.width
                                             : glm::length(glm::vec2(rt.transform()->LossyScale()));
    // Written as a negated test so that a NaN scale is turned away along with zero.
    if (!(scale > 0.0f)) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.ShownFontSize()) * scale)));
    const glm::vec2 box(glm::length(right), glm::length(up));
    const bool boldFace = t.fontStyle == Text::FontStyle::BOLD || t.fontStyle == Text::FontStyle::BOLD_AND_ITALIC;
    // The font's own widths may run wider than the layout's estimate: the
    // same shrink to the box's width, measured.
    if (!t.resizeTextForBestFit || t.ShownFontSize() <= std::min(t.resizeTextMinSize, t.resizeTextMaxSize))
      pixelSize = FitWidth(shown, pixelSize, box.x, boldFace ? boldMetrics : metrics);
    // Unit axes of the label, so lines follow a rotated one. A side of zero length has no
    // direction and falls back to the screen's axis.
    const glm::vec2 ux = box.x > 0.0f ? right / box.x : glm::vec2(1, 0);
    const glm::vec2 uy = box.y > 0.0f ? up / box.y : glm::vec2(0, 1);
    const bool bold = t.fontStyle == Text::FontStyle::BOLD || t.fontStyle == Text::FontStyle::BOLD_AND_ITALIC;
    const bool italic = t.fontStyle == Text::FontStyle::ITALIC || t.fontStyle == Text::FontStyle::BOLD_AND_ITALIC;
    for (const TextLine& line : TextLayout::Lay(shown, box, pixelSize, t.lineSpacing, t.alignment, bold ? boldMetrics : metrics)) {
      UiItem item;
      item.kind = UiItem::Kind::TEXT;
      // Line origins count from the box's lower left corner along the label's axes.
      const glm::vec2 o = c[0] + ux * line.origin.x + uy * line.origin.y;
      const glm::vec2 w = ux * static_cast<float>(line.size.x), h = uy * static_cast<float>(line.size.y);
      item.corners[0] = o;
      item.corners[1] = o + h;
      item.corners[2] = o + h + w;
      item.corners[3] = o + w;
      item.colour = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f));
      item.text = line.text;
      item.pixelSize = pixelSize;
      item.bold = bold;
      item.italic = italic;
      EmitText(std::move(item), clip, scale);
    }
  }

  // `clip` and `hideText` are copies, so a change made here reaches this node's subtree and never
  // its siblings.
  void Walk(Transform* t, Clip clip, bool hideText) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (const RectTransform* rt = RectTransformOf(o)) {
      if (const RectMask2D* m = rt->mask(); m && m->isActiveAndEnabled()) {
        const Rect r = rt->ScreenRect();
        glm::vec2 lo = r.min(), hi = r.max();
        if (clip.on) {
          lo = glm::max(lo, clip.min);
          // Masks nest by intersection, and hi is held at lo or above. A mask from 120 to 200
          // inside one from 0 to 100 gives 120 to 120, an empty span instead of an inverted one.
          hi = glm::max(lo, glm::min(hi, clip.max));
        }
        clip = {true, lo, hi};
      }
      if (const Graphic* g = rt->graphic(); g && g->isActiveAndEnabled()) {
        if (const auto* text = dynamic_cast<const Text*>(g)) {
          if (!hideText) DrawText(*text, clip);
        } else {
          auto it = controls.find(g);
          if (DrawImage(*g, it == controls.end() ? nullptr : it->second, clip)) hideText = true;
        }
      }
      if (const auto* view = o->GetComponent<SceneImage>(); view && view->isActiveAndEnabled() && view->camera) {
        const Rect r = rt->ScreenRect();
        // The item count marks the view's place in the order: after this node's own graphic and
        // before its children's items.
        out.ports.push_back({out.items.size(), r.min(), r.max(), clip.on, clip.min, clip.max, view->camera.Get()});
      }
    }
    for (Transform* child : t->Children()) Walk(child, clip, hideText);
  }
};

void DrawToast(glm::ivec2 screen, ScreenInsets inset, const TextMetrics& metrics, UiDrawList& out) {
  const ToastMessage* toast = Toast::Current();
  if (!toast || toast->message.empty()) return;
  const std::string shown = toast->ShownText();
  const float scale = static_cast<float>(std::max(screen.x, 1)) / Canvas::REFERENCE_WIDTH;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(UiWalk::TOAST_FONT_SIZE * scale)));
  const float pad = UiWalk::TOAST_PADDING * scale;
  // A box of no size centres the lines on the origin, so their bounds can be measured first and
  // the panel sized to them.
  const std::vector<TextLine> lines =
      TextLayout::Lay(shown, {0.0f, 0.0f}, pixelSize, 1.0f, TextAnchor::MIDDLE_CENTER, metrics);
  glm::vec2 lo(0.0f), hi(0.0f);
  for (const TextLine& l : lines) {
    lo = glm::min(lo, l.origin);
    hi = glm::max(hi, l.origin + glm::vec2(l.size));
  }
  // Placed in the part of the screen no banner covers.
  const float sh = std::max(0.0f, static_cast<float>(screen.y) - inset.bottom - inset.top);
  // The default is low on the screen. With 1920 pixels, 120 of them covered at the bottom, sh is
  // 1800 and the centre lies at 390; the top position gives 1704 and the middle one 1020.
  float centreY = inset.bottom + sh * 0.15f;
  if (toast->position == ToastPosition::TOP) centreY = inset.bottom + sh * 0.88f;
  if (toast->position == ToastPosition::MIDDLE) centreY = inset.bottom + sh * 0.5f;
  const glm::vec2 centre(static_cast<float>(screen.x) * 0.5f, centreY);
  UiItem panel;
  const glm::vec2 pmin = centre + lo - pad, pmax = centre + hi + pad;
  panel.corners[0] = pmin;
  panel.corners[1] = {pmin.x, pmax.y};
  panel.corners[2] = pmax;
  panel.corners[3] = {pmax.x, pmin.y};
  panel.colour = {0.1f, 0.1f, 0.12f, 0.85f};
  panel.shape = UiShape::ROUNDED;
  // The panel goes in before the lines so that they lie over it.
  out.items.push_back(panel);
  for (const TextLine& l : lines) {
    UiItem item;
    item.kind = UiItem::Kind::TEXT;
    const glm::vec2 o = glm::round(centre + l.origin), s(l.size);
    item.corners[0] = o;
    item.corners[1] = o + glm::vec2(0, s.y);
    item.corners[2] = o + s;
    item.corners[3] = o + glm::vec2(s.x, 0);
    item.text = l.text;
    item.pixelSize = pixelSize;
    out.items.push_back(std::move(item));
  }
}

}  // namespace

void UiWalk::Collect(Engine& engine, glm::ivec2 screen, const TextMetrics& metrics, UiDrawList& out,
                     const UiWalkStyle& style) {
  out.Clear();
  if (EventSystem* es = engine.GetSystem<EventSystem>()) {
    for (Canvas* canvas : es->Canvases()) {
      Walker w{metrics, style.bold ? *style.bold : metrics, style, out, {}};
      for (Selectable* s : canvas->gameObject()->GetComponentsInChildren<Selectable>(false))
        if (const Graphic* g = s->StateGraphic()) w.controls[g] = s;
      w.Walk(canvas->transform(), Clip{}, false);
    }
  }
  DrawToast(screen, engine.CoveredInsets(), metrics, out);
}

}  // namespace sph
