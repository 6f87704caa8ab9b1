#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace sph {
namespace {

std::string Whole(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

bool IsWithin(const Transform* t, const Transform* ancestor) {
  for (; t; t = t->Parent())
    if (t == ancestor) return true;
  return false;
}

bool Inside(const Rect& a, const Rect& b) {  // a wholly within b
  return a.x >= b.x - LayoutCheck::SLACK && a.y >= b.y - LayoutCheck::SLACK &&
         a.max().x <= b.max().x + LayoutCheck::SLACK && a.max().y <= b.max().y + LayoutCheck::SLACK;
}

// The node's rectangle on screen as if it were not turned: a spinning icon's
// corners sweep wider than anything it draws.
Rect Upright(const RectTransform& rt) {
  glm::vec3 c[4];
  rt.GetWorldCorners(c);
  const glm::vec2 centre = glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const glm::vec2 size(glm::length(glm::vec2(c[3] - c[0])), glm::length(glm::vec2(c[1] - c[0])));
  return Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

struct Control {
  GameObject* object;
  Rect screen;
  std::string page;
};

struct Checker {
  Engine& engine;
  EventSystem& events;
  std::vector<LayoutProblem> out;
  std::vector<Control> controls;
  std::vector<Control> labels;  // shown texts, by where their lines are drawn
  const Transform* pageRoot = nullptr;  // the top-level panel being walked

  void CheckText(const Text& t, const std::string& page, const std::optional<Rect>& clip) {
    if (t.text.empty() || !t.isActiveAndEnabled() || t.DrawnAlpha() <= 0.0f) return;
    if (clip && !Overlaps(Upright(*t.rectTransform()), *clip)) return;  // scrolled out of its view
    const Rect box = t.rectTransform()->rect();
    // Measured in the player's language: a translation may run longer than its English.
    const std::string shown = t.Shown();
    const glm::vec2 size = Text::EstimateSize(shown, static_cast<float>(t.ShownFontSize()), t.lineSpacing);
    const std::string path = t.gameObject()->Path();
    if (box.width > 0.0f && size.x > box.width + LayoutCheck::SLACK)
      out.push_back({page, path + ": text " + Whole(size.x) + " wide in a box " + Whole(box.width) + " wide"});
    // The text on screen must also stay on the panel or button it sits on
    // (the nearest shown image above it), wherever its own box reaches.
    const RectTransform& rt = *t.rectTransform();
    const Rect own = Upright(rt);
    if (box.width > 0.0f) {
      const float perUnit = own.width / box.width;
      const float wide = size.x * perUnit;
      const float left = own.x + (own.width - wide) * AnchorFractionFromTopLeft(t.alignment).x;
      // Where the lines are drawn, for the controls they must not run over.
      const float high = std::min(size.y * perUnit, own.height);
      const float top = own.max().y - (own.height - high) * AnchorFractionFromTopLeft(t.alignment).y;
      // Only lines on top count: a page drawn over them hides them.
      const Rect ink{left, top - high, wide, high};
      const GameObject* hit = events.RaycastInterface(ink.center());
      if (!hit || IsWithin(hit->transform(), pageRoot)) labels.push_back({t.gameObject(), ink, page});
      for (const Transform* up = t.transform()->Parent(); up; up = up->Parent()) {
        const auto* image = up->gameObject()->GetComponent<Image>();
        if (!image || !image->isActiveAndEnabled() || image->DrawnAlpha() <= 0.0f) continue;
        const Rect panel = Upright(*image->rectTransform());
        if (panel.width <= 0.5f) break;
        if (left < panel.x - LayoutCheck::SLACK || left + wide > panel.max().x + LayoutCheck::SLACK)
          out.push_back({page, path + ": text " + Whole(wide) + " px wide runs past " + up->gameObject()->Path() +
                                   " (" + Whole(panel.width) + " px wide)"});
        break;
      }
    }
    const bool lines = shown.find('\n') != std::string::npos;
    if (lines && box.height > 0.0f && size.y > box.height + LayoutCheck::SLACK)
      out.push_back({page, path + ": text " + Whole(size.y) + " high in a box " + Whole(box.height) + " high"});
  }

  // A control the finger reaches: the top of the interface at its centre is
  // it or one of its children (nothing drawn over the interface counted).
  void NoteControl(GameObject* o, const std::string& page) {
    const RectTransform* rt = RectTransformOf(o);
    if (!rt) return;
    const Rect r = Upright(*rt);
    if (r.width <= 0.5f || r.height <= 0.5f) return;  // squashed flat (growing in): not yet on screen
    GameObject* hit = events.RaycastInterface(r.center());
    if (!hit || !IsWithin(hit->transform(), o->transform())) return;
    controls.push_back({o, r, page});
  }

  void Walk(Transform* t, const std::string& page, std::optional<Rect> clip) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (const RectTransform* rt = RectTransformOf(o))
      if (const RectMask2D* m = rt->mask(); m && m->isActiveAndEnabled()) {
        const Rect r = Upright(*rt);
        clip = clip ? Rect::MinMax(glm::max(clip->min(), r.min()), glm::min(clip->max(), r.max())) : r;
      }
    if (const auto* text = o->GetComponent<Text>()) CheckText(*text, page, clip);
    if (const auto* s = o->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) NoteControl(o, page);
    for (Transform* child : t->Children()) Walk(child, page, clip);
  }

  void CheckControls() {
    const float w = static_cast<float>(engine.InputFrame().screenWidth);
    const float h = static_cast<float>(engine.InputFrame().screenHeight);
    const ScreenInsets inset = engine.CoveredInsets();
    const Rect screen{0.0f, 0.0f, w, h};
    const Rect safe{0.0f, inset.bottom, w, h - inset.bottom - inset.top};
    for (const Control& c : controls) {
      const std::string path = c.object->Path();
      const std::string at = " (" + Whole(c.screen.x) + ", " + Whole(c.screen.y) + ") " + Whole(c.screen.width) +
                             " x " + Whole(c.screen.height);
      if (!Inside(c.screen, screen)) out.push_back({c.page, path + at + " reaches off the screen"});
      else if (!Inside(c.screen, safe)) out.push_back({c.page, path + at + " lies under the banner's strip"});
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control& a = controls[i];
        const Control& b = controls[j];
        if (IsWithin(a.object->transform(), b.object->transform()) ||
            IsWithin(b.object->transform(), a.object->transform()))
          continue;
        if (Inside(a.screen, b.screen) || Inside(b.screen, a.screen)) continue;
        const glm::vec2 lo = glm::max(a.screen.min(), b.screen.min()), hi = glm::min(a.screen.max(), b.screen.max());
        const glm::vec2 common = glm::max(hi - lo, glm::vec2(0.0f));
        if (common.x * common.y < LayoutCheck::MIN_OVERLAP) continue;
        out.push_back({a.page, a.object->Path() + " overlaps " + b.object->Path() + " by " + Whole(common.x) + " x " +
                                   Whole(common.y) + " px"});
      }
    }
    // A label's lines running over a control it is not part of (a longer
    // translation reaching the buttons beside it).
    for (const Control& l : labels)
      for (const Control& c : controls) {
        if (IsWithin(l.object->transform(), c.object->transform()) || IsWithin(c.object->transform(), l.object->transform()))
          continue;
        if (Inside(l.screen, c.screen)) continue;  // a label on a large tap area (the whole play page)
        const glm::vec2 lo = glm::max(l.screen.min(), c.screen.min()), hi = glm::min(l.screen.max(), c.screen.max());
        const glm::vec2 common = glm::max(hi - lo, glm::vec2(0.0f));
        if (common.x <= LayoutCheck::SLACK || common.x * common.y < LayoutCheck::MIN_OVERLAP) continue;
        out.push_back({l.page, l.object->Path() + ": text runs over " + c.object->Path() + " by " + Whole(common.x) +
                                   " x " + Whole(common.y) + " px"});
      }
  }
};

}  // namespace

std::vector<LayoutProblem> LayoutCheck::Run(Engine& engine) {
  EventSystem& events = EventSystem::For(engine);
  events.UpdateLayout();
  Checker c{engine, events, {}, {}};
  for (Canvas* canvas : events.Canvases())
    for (Transform* panel : canvas->transform()->Children()) {
      c.pageRoot = panel;
      c.Walk(panel, panel->gameObject()->Path(), std::nullopt);
    }
  c.CheckControls();
  return c.out;
}

}  // namespace sph
