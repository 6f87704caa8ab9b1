/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a local position on the Transform, and
 * answers where the node's rectangle lies on screen. The position lives in two places, so Adopt
 * first takes in a move made directly on the Transform, and Apply then writes the result and
 * remembers it for the next comparison. Setters that can change the rectangle carry on to the
 * descendants through Reapply, while the driven ones leave that to a later Apply. rect() works
 * from the current layout values up the parent chain; cachedRect_ holds the result of the last
 * Apply and serves HitTestCached.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"

namespace sph {

RectTransform* RectTransformOf(const GameObject* object) {
  if (!object) return nullptr;
  // The class is final, so an exact type match misses no subclass and the static cast is enough.
  for (const auto& c : object->Components())
    if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform* EnsureRectTransform(GameObject* object) {
  if (!object) return nullptr;
  if (RectTransform* rt = RectTransformOf(object)) return rt;
  return object->AddComponent<RectTransform>();
}

GameObject* CreateUiObject(std::string name, Transform* parent) {
  GameObject* o = Engine::Current().CreateObject(std::move(name), parent);
  o->SetLayer(Layers::UI);
  o->AddComponent<RectTransform>();
  return o;
}

Graphic* RectTransform::graphic() const { return graphic_.Get(); }
CanvasGroup* RectTransform::canvasGroup() const { return group_.Get(); }
LayoutGroup* RectTransform::layoutGroup() const { return layout_.Get(); }
ContentSizeFitter* RectTransform::sizeFitter() const { return fitter_.Get(); }
RectMask2D* RectTransform::mask() const { return mask_.Get(); }
Canvas* RectTransform::canvas() const { return canvas_.Get(); }
void RectTransform::Register(Graphic* g) { graphic_ = g; }
void RectTransform::Register(CanvasGroup* g) { group_ = g; }
void RectTransform::Register(LayoutGroup* l) { layout_ = l; }
void RectTransform::Register(ContentSizeFitter* f) { fitter_ = f; }
void RectTransform::Register(RectMask2D* m) { mask_ = m; }
void RectTransform::Register(Canvas* c) { canvas_ = c; }

void RectTransform::Awake() {
  // Writes the default layout into the Transform unless something already did.
  if (!written_) Apply(ParentRectNow());
}

RectTransform* RectTransform::parentRectTransform() const {
  const Transform* p = transform()->Parent();
  return p ? RectTransformOf(p->gameObject()) : nullptr;
}

uint64_t RectTransform::ParentObjectId() const {
  const Transform* p = transform()->Parent();
  return p ? p->gameObject()->InstanceId() : 0;
}

Rect RectTransform::ParentRectNow() const {
  const RectTransform* p = parentRectTransform();
  // Without a parent RectTransform the parent counts as an empty rectangle, so sizeDelta alone
  // gives the size.
  return p ? p->rect() : Rect{};
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
  // A 720 wide parent, anchors 0 to 1, sizeDelta -40 and pivot 0.5 give a width of 680 starting at
  // x = -340.
  const glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return RectIn(ParentRectNow().size()); }

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // With anchors 0 and 1 and pivot 0.25 the reference lies a quarter of the way across the parent.
  const glm::vec2 blend = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + parentRect.size() * blend;
}

// Const because getters need it too, hence the mutable fields it updates. Setters run it before
// changing values: a move still pending would otherwise be measured against the new anchors or
// added to the new position.
void RectTransform::Adopt() const {
  const glm::vec2 local(transform()->LocalPosition());
  const uint64_t parentId = ParentObjectId();
  if (!written_) {
    // A Transform placed before the node was first laid out keeps its place.
    if (local != glm::vec2(0.0f)) anchoredPosition_ = local - AnchorReference(ParentRectNow());
  } else if (parentId != writtenParentId_) {
    // Re-parented. A kept local position (worldPositionStays = false) keeps the
    // layout values; a changed one is where the node now is.
    if (local != lastLocal_) anchoredPosition_ = local - AnchorReference(ParentRectNow());
  } else if (local != lastLocal_) {
    // Same parent, so the difference carries over directly: a node moved by code from x = 100 to
    // 130 gains 30 in anchoredPosition.
    anchoredPosition_ += local - lastLocal_;
  } else {
    return;
  }
  lastLocal_ = local;
  writtenParentId_ = parentId;
  written_ = true;
}

void RectTransform::Apply(const Rect& parentRect) {
  Adopt();
  const glm::vec2 want = AnchorReference(parentRect) + anchoredPosition_;
  const glm::vec3 local = transform()->LocalPosition();
  if (local.x != want.x || local.y != want.y) transform()->SetLocalPosition({want.x, want.y, local.z});
  lastLocal_ = want;
  writtenParentId_ = ParentObjectId();
  written_ = true;
  const Rect r = RectIn(parentRect.size());
  if (!(r == cachedRect_)) {
    cachedRect_ = r;
    // A new size or pivot need not move the Transform, so its stamp alone would not reveal stale
    // bounds.
    boundsValid_ = false;
  }
}

// Hands down this node's cachedRect_, so Apply must have run on this node first. A child without a
// RectTransform ends the descent, and nodes below it are not re-applied.
void RectTransform::ApplyChildren() {
  for (Transform* child : transform()->Children()) {
    RectTransform* c = RectTransformOf(child->gameObject());
    if (!c) continue;
    c->Apply(cachedRect_);
    c->ApplyChildren();
  }
}

void RectTransform::Reapply() {
  Apply(ParentRectNow());
  ApplyChildren();
}

glm::vec2 RectTransform::anchoredPosition() const {
  Adopt();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Adopt();
  if (v == anchoredPosition_ && written_) return;
  anchoredPosition_ = v;
  // A move leaves the rectangle unchanged relative to the pivot, so the children need no
  // re-application.
  Apply(ParentRectNow());
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Adopt();
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Reapply();
}

void RectTransform::SetPivot(glm::vec2 v) {
  Adopt();
  if (v == pivot_) return;
  pivot_ = v;
  Reapply();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  Adopt();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Reapply();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// The opposite corner stays put. With pivot 0.5, sizeDelta 100 and anchoredPosition 0, moving
// offsetMin from -50 to -30 gives sizeDelta 80 and anchoredPosition 10, so offsetMax is still 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 offset = v - offsetMin();
  Adopt();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
  Reapply();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 offset = v - offsetMax();
  Adopt();
  sizeDelta_ += offset;
  // Only the pivot's share of the growth moves the position, which leaves offsetMin unchanged.
  anchoredPosition_ += offset * pivot_;
  Reapply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const glm::vec2 parentSize = ParentRectNow().size();
  glm::vec2 sd = sizeDelta_;
  // The anchors already span part of the size: 600 wide in a 720 wide parent with anchors 0 to 1
  // needs sizeDelta -120.
  sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetDriven(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                              glm::vec2 anchoredPosition) {
  // Takes in a pending move first; the next Apply would otherwise add it to the driven position.
  Adopt();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  anchoredPosition_ = anchoredPosition;
}

void RectTransform::SetDrivenSize(glm::vec2 sizeDelta) {
  Adopt();
  sizeDelta_ = sizeDelta;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
  const Rect r = rect();
  const Transform* t = transform();
  corners[0] = t->TransformPoint({r.x, r.y, 0.0f});
  corners[1] = t->TransformPoint({r.x, r.y + r.height, 0.0f});
  corners[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
  corners[3] = t->TransformPoint({r.x + r.width, r.y, 0.0f});
}

Rect RectTransform::ScreenRect() const {
  glm::vec3 c[4];
  GetWorldCorners(c);
  glm::vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, glm::vec2(c[i]));
    hi = glm::max(hi, glm::vec2(c[i]));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 p, glm::vec2* local) const {
  const Transform* t = transform();
  if (!inverseValid_ || inverseStamp_ != t->ChangeStamp()) {
    worldToLocal_ = glm::inverse(t->LocalToWorldMatrix());
    inverseStamp_ = t->ChangeStamp();
    inverseValid_ = true;
  }
  // The screen point is a ray along +z; intersect it with the node's plane (local z = 0).
  const glm::vec4 o = worldToLocal_ * glm::vec4(p, 0.0f, 1.0f);
  const glm::vec4 d = worldToLocal_ * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
  glm::vec2 hit;
  if (std::abs(d.z) < 1e-12f) {
    // The ray runs along the plane, so it counts only when it lies in the plane itself.
    if (std::abs(o.z) > 1e-4f) return false;
    hit = {o.x, o.y};
  } else {
    // Solves o.z + s * d.z = 0: with o.z = 6 and d.z = 2, s is -3, as the plane may lie on either
    // side.
    const float s = -o.z / d.z;
    hit = {o.x + s * d.x, o.y + s * d.y};
  }
  if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;  // scaled to nothing
  *local = hit;
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
  glm::vec2 local;
  // Uses the rectangle computed now rather than the cached one, at the cost of climbing the
  // parents.
  return ScreenPointToLocalPoint(p, &local) && rect().Contains(local);
}

bool RectTransform::HitTestCached(glm::vec2 p) const {
  const Transform* t = transform();
  if (!boundsValid_ || boundsStamp_ != t->ChangeStamp()) {
    const glm::mat4& m = t->LocalToWorldMatrix();
    // Screen x and y axes of the node: aligned when each has no part along the other axes.
    axisAligned_ = m[0][1] == 0.0f && m[0][2] == 0.0f && m[1][0] == 0.0f && m[1][2] == 0.0f;
    const glm::vec4 a = m * glm::vec4(cachedRect_.x, cachedRect_.y, 0.0f, 1.0f);
    const glm::vec4 b = m * glm::vec4(cachedRect_.x + cachedRect_.width, cachedRect_.y + cachedRect_.height, 0.0f, 1.0f);
    // Two opposite corners are enough for an unturned node; taking min and max keeps the bounds
    // right when a negative scale swaps them.
    screenBounds_ = Rect::MinMax(glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b)));
    boundsStamp_ = t->ChangeStamp();
    boundsValid_ = true;
  }
  if (axisAligned_) return screenBounds_.Contains(p);
  glm::vec2 local;
  return ScreenPointToLocalPoint(p, &local) && cachedRect_.Contains(local);
}

}  // namespace sph
