/*
 * Fits a root canvas to the uncovered part of the screen and lays out the tree below it. DriveRoot
 * turns the safe area and scale factor into the root's rectangle; LayoutNode then walks down,
 * parent before child, because each node is placed against its parent's finished rectangle.
 * Enabling and disabling enter and remove the canvas in the EventSystem.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

// Lays out one node and its active subtree: its size fitter, its position
// against the parent's rectangle, then its layout group, then its children.
void LayoutNode(Transform* t, const Rect& parentRect) {
  GameObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = RectTransformOf(o);
  if (!rt) {
    // Without a rectangle of its own, this node gives its children an empty one to be placed
    // against.
    for (Transform* child : t->Children()) LayoutNode(child, Rect{});
    return;
  }
  if (const ContentSizeFitter* f = rt->sizeFitter(); f && f->isActiveAndEnabled()) {
    rt->Adopt();
    f->Fit(*rt, parentRect.size());
  }
  rt->Apply(parentRect);
  if (LayoutGroup* g = rt->layoutGroup(); g && g->isActiveAndEnabled()) g->Arrange(*rt, rt->cachedRect());
  for (Transform* child : t->Children()) LayoutNode(child, rt->cachedRect());
}

}  // namespace

Rect Canvas::safeArea() const {
  const InputState& in = gameObject()->engine()->InputFrame();
  const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
  const ScreenInsets inset = gameObject()->engine()->CoveredInsets();
  // A 1080 × 1920 screen with 100 covered below and 60 above gives a 1760 high area starting at y
  // = 100. Insets larger than the screen give height 0.
  return Rect{0.0f, inset.bottom, w, std::max(0.0f, h - inset.bottom - inset.top)};
}

float Canvas::scaleFactor() const {
  const InputState& in = gameObject()->engine()->InputFrame();
  const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
  if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blends the two ratios as logarithms. A 1600 × 600 screen with reference 800 × 600 has logs 1
  // and 0; a match of 0.5 gives 2^0.5, about 1.41. The early return above keeps zero sizes out of
  // the logarithm.
  const float logW = std::log2(w / referenceResolution.x);
  const float logH = std::log2(h / referenceResolution.y);
  const float s = std::exp2(logW + (logH - logW) * m);
  // A covered strip shrinks the canvas so the whole reference height still
  // fits above (or below) it: every page keeps its shape, a little smaller.
  const float safeHeight = safeArea().height;
  // With reference height 600, a scale of 2 and 900 uncovered pixels, the result is min(2, 1.5) =
  // 1.5.
  if (safeHeight < h && safeHeight > 0.0f) return std::min(s, safeHeight / referenceResolution.y);
  return s;
}

glm::vec2 Canvas::canvasSize() const { return safeArea().size() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  for (const Transform* p = transform()->Parent(); p; p = p->Parent())
    if (p->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::DriveRoot(RectTransform& rt) {
  const float s = scaleFactor();
  const Rect safe = safeArea();
  // The size is divided by s because the local scale multiplies it back: 600 units at 1.5 cover
  // 900 pixels.
  rt.SetDriven({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, safe.size() / s, safe.center());
  rt.Apply(Rect{});
  const glm::vec3 scale(s, s, 1.0f);
  if (transform()->LocalScale() != scale) transform()->SetLocalScale(scale);
}

void Canvas::UpdateLayout() {
  RectTransform* rt = RectTransformOf(gameObject());
  // A canvas below another one stops here; the root's walk lays it out like any other node.
  if (!rt || !isActiveAndEnabled() || !isRootCanvas()) return;
  DriveRoot(*rt);
  for (Transform* child : transform()->Children()) LayoutNode(child, rt->cachedRect());
}

void Canvas::ForceUpdateCanvases() {
  if (EventSystem* es = EventSystem::Current()) es->UpdateLayout();
}

void Canvas::Awake() {
  RectTransform* rt = EnsureRectTransform(gameObject());
  rt->Register(this);
  if (isRootCanvas()) {
    // Gives the root its rectangle at once, before the first UpdateLayout.
    DriveRoot(*rt);
    rt->ApplyChildren();
  }
}

void Canvas::OnEnable() { EventSystem::For(*gameObject()->engine()).AddCanvas(this); }

void Canvas::OnDisable() {
  if (EventSystem* es = gameObject()->engine()->GetSystem<EventSystem>()) es->RemoveCanvas(this);
}

}  // namespace sph
