/*
 * Feeds each frame's pointer state through one press at a time. Update sends edges and held moves
 * to Press, Move, Release or Cancel, which share data_ and pressing_. Press raycasts and stores
 * the press and drag objects; Move and Release deliver to those stored objects, and Release also
 * looks for a click handler where the pointer now is. Raycasts read rectangles cached by the last
 * layout pass, so layout has to run before routing. Handlers are called through handles looked up
 * anew for each component, since a handler may destroy its own target.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

GameObject* ParentObject(GameObject* o) {
  Transform* p = o->transform()->Parent();
  return p ? p->gameObject() : nullptr;
}

template <class H>
bool HasHandler(const GameObject* o) {
  for (const auto& c : o->Components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The nearest object from `from` upward with an active handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = ParentObject(o))
    if (HasHandler<H>(o)) return o;
  return nullptr;
}

GameObject* FindDragHandler(GameObject* from) {
  for (GameObject* o = from; o; o = ParentObject(o))
    if (HasHandler<IBeginDragHandler>(o) || HasHandler<IDragHandler>(o) || HasHandler<IEndDragHandler>(o)) return o;
  return nullptr;
}

// Delivers to every active, enabled H of the target. Handlers may destroy
// the target or its components: the object is looked up again each step.
template <class H, class F>
void Execute(const Ref<GameObject>& target, F&& call) {
  for (size_t i = 0;; ++i) {
    GameObject* o = target.Get();
    if (!o || i >= o->Components().size()) return;
    Component* c = o->Components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) call(*h);
  }
}

// Reverse draw order: children last-to-first, then the node itself. `blocks`
// carries the fading groups' blocksRaycasts down the tree.
GameObject* TopHit(Transform* t, glm::vec2 p, bool blocks) {
  GameObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return nullptr;
  const RectTransform* rt = RectTransformOf(o);
  if (rt) {
    // A group that does not block only clears the flag instead of ending the search, because a
    // group further down that ignores its parents can set it again.
    if (const CanvasGroup* g = rt->canvasGroup(); g && g->isActiveAndEnabled())
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    // Tested before the children: a point outside the mask misses them as well, even where they
    // stick out.
    if (const RectMask2D* m = rt->mask(); m && m->isActiveAndEnabled() && !rt->HitTestCached(p)) return nullptr;
  }
  const auto& kids = t->Children();
  for (size_t i = kids.size(); i-- > 0;)
    if (GameObject* hit = TopHit(kids[i], p, blocks)) return hit;
  if (rt && blocks) {
    const Graphic* g = rt->graphic();
    if (g && g->raycastTarget && g->isActiveAndEnabled() && rt->HitTestCached(p)) return o;
  }
  return nullptr;
}

// Draw order: the node, then its children first-to-last.
void CollectHits(Transform* t, glm::vec2 p, bool blocks, std::vector<GameObject*>& out) {
  GameObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  const RectTransform* rt = RectTransformOf(o);
  if (rt) {
    if (const CanvasGroup* g = rt->canvasGroup(); g && g->isActiveAndEnabled())
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    if (const RectMask2D* m = rt->mask(); m && m->isActiveAndEnabled() && !rt->HitTestCached(p)) return;
    const Graphic* g = rt->graphic();
    // Parents go in before their children; RaycastAll reverses the list to get top-most first.
    if (blocks && g && g->raycastTarget && g->isActiveAndEnabled() && rt->HitTestCached(p)) out.push_back(o);
  }
  for (Transform* child : t->Children()) CollectHits(child, p, blocks, out);
}

}  // namespace

EventSystem& EventSystem::For(Engine& engine) {
  if (EventSystem* es = engine.GetSystem<EventSystem>()) return *es;
  return *engine.AddSystem<EventSystem>(engine);
}

EventSystem* EventSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
  const EventSystem* es = Current();
  return es && es->PointerOverUI();
}

bool EventSystem::PointerOverUI() const {
  // The press keeps the answer true even after the pointer slides off the interface; a press that
  // began outside it falls through to the raycast.
  if (pressing_ && pressOverUI_) return true;
  return RaycastTop(engine_.InputFrame().pointerPosition) != nullptr;
}

void EventSystem::AddCanvas(Canvas* canvas) {
  for (const auto& r : canvases_)
    if (r.Get() == canvas) return;
  canvases_.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  // Also drops handles whose canvas is gone.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; }),
                  canvases_.end());
}

std::vector<Canvas*> EventSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (const auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // A stable sort keeps canvases of equal order in the order of canvases_.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void EventSystem::UpdateLayout() {
  for (Canvas* c : Canvases()) c->UpdateLayout();
}

bool EventSystem::Covered(glm::vec2 p) const {
  const ScreenInsets inset = engine_.CoveredInsets();
  // y grows upward from the bottom edge. On a 1280 high screen with 100 covered at both ends, 99
  // and 1180 are covered, 100 and 1179 are not.
  return p.y < inset.bottom || p.y >= static_cast<float>(engine_.InputFrame().screenHeight) - inset.top;
}

GameObject* EventSystem::RaycastTop(glm::vec2 p) const { return Covered(p) ? nullptr : RaycastInterface(p); }

GameObject* EventSystem::RaycastInterface(glm::vec2 p) const {
  const std::vector<Canvas*> canvases = Canvases();
  // Canvases come bottom-most first, so the search runs from the back and the first hit wins.
  for (size_t i = canvases.size(); i-- > 0;)
    if (GameObject* hit = TopHit(canvases[i]->transform(), p, true)) return hit;
  return nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 p) const {
  std::vector<GameObject*> out;
  if (Covered(p)) return out;
  for (Canvas* c : Canvases()) CollectHits(c->transform(), p, true, out);
  std::reverse(out.begin(), out.end());
  return out;
}

void EventSystem::NoteButtonFired(const GameObject& button) {
  ++fired_;
  lastFiredId_ = button.InstanceId();
}

// ---------------------------------------------------------------- routing

void EventSystem::Update(float) {
  const InputState& in = engine_.InputFrame();
  // Hit tests need this frame's layout only when the pointer does something;
  // the pass after LateUpdate keeps it for drawing every frame.
  if (in.pointerDown || in.pointerUp || pressing_) UpdateLayout();
  const glm::vec2 pos = in.pointerPosition;
  if (in.pointerDown) {
    if (pressing_) Cancel();  // a release this system never saw
    Press(pos);
  } else if (pressing_ && in.pointerHeld) {
    Move(pos);
  }
  // Not an else of the press above: a tap that goes down and up within one frame runs Press and
  // then Release here.
  if (in.pointerUp && pressing_) {
    Release(pos);
  } else if (pressing_ && !in.pointerHeld) {
    Cancel();  // the pointer went away without a release edge (input source replaced)
  }
}

void EventSystem::LateUpdate() { UpdateLayout(); }

void EventSystem::OnSceneUnloading(Scene&) {
  // The objects of the press are going away; nothing more is delivered to them.
  data_ = PointerEventData{};
  pressing_ = pressOverUI_ = false;
}

void EventSystem::Press(glm::vec2 pos) {
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = pos;
  data_.pressTime = engine_.Clock().realtimeSinceStartup;
  data_.eligibleForClick = true;
  // Set even when nothing is hit, so that Move and Release follow the press through with empty
  // targets, which Execute skips.
  pressing_ = true;
  GameObject* hit = RaycastTop(pos);
  pressOverUI_ = hit != nullptr;
  if (!hit) return;
  data_.pointerCurrentRaycast = hit;
  data_.rawPointerPress = hit;
  GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
  // An object that only handles clicks still becomes the pressed one; Release compares its click
  // target with it.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  data_.pointerPress = pressed;
  data_.pointerDrag = FindDragHandler(hit);
  // Hold the targets by handle: the handlers below may destroy them.
  const Ref<GameObject> press = data_.pointerPress;
  const Ref<GameObject> drag = data_.pointerDrag;
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(data_);
  });
}

void EventSystem::Move(glm::vec2 pos) {
  data_.delta = pos - data_.position;
  data_.position = pos;
  const bool moving = data_.delta != glm::vec2(0.0f);
  // A pointer held still sends no OnDrag.
  if (!moving) return;
  const Ref<GameObject> drag = data_.pointerDrag;
  if (!drag) return;
  if (!data_.dragging) {
    const glm::vec2 d = pos - data_.pressPosition;
    const float t = pixelDragThreshold;
    // Compares squares: with a threshold of 10, a move of (6, 7) gives 85 and waits, (6, 8) gives
    // 100 and starts the drag. The distance counts from the press, so slow moves add up.
    if (data_.useDragThreshold && glm::dot(d, d) < t * t) return;
    data_.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    // Another object's drag takes the press over: no click for the pressed one.
    if (data_.pointerPress.Get() != drag.Get()) {
      const Ref<GameObject> press = data_.pointerPress;
      // The press ends here with its OnPointerUp; emptying pointerPress keeps Release from sending
      // a second one.
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.eligibleForClick = false;
      data_.pointerPress.Reset();
    }
  }
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(glm::vec2 pos) {
  data_.delta = pos - data_.position;
  data_.position = pos;
  GameObject* hit = RaycastTop(pos);
  data_.pointerCurrentRaycast = hit;
  const Ref<GameObject> press = data_.pointerPress;
  const Ref<GameObject> drag = data_.pointerDrag;
  // Looked up before any handler runs, as OnPointerUp may change the tree. Searching upward lets a
  // press on one child and a release on another both lead to the same parent.
  const Ref<GameObject> clickTarget = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // The click needs the same object at both ends. If the press went to a child that has only a
  // press handler, a click handler on its parent does not match and gets no click.
  if (press && data_.eligibleForClick && clickTarget.Get() == press.Get())
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  // Comes after the click, so an object that is both pressed and dragged sees up, click, end; the
  // click is still sent after such a drag unless a handler cleared eligibleForClick.
  if (data_.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.eligibleForClick = false;
  data_.pointerPress.Reset();
  data_.pointerDrag.Reset();
  pressing_ = pressOverUI_ = false;
}

// Handlers get the up and the end of a drag but no click, so a control can leave its pressed
// state; the position stays where the last event left it.
void EventSystem::Cancel() {
  const Ref<GameObject> press = data_.pointerPress;
  const Ref<GameObject> drag = data_.pointerDrag;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  if (data_.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_ = PointerEventData{};
  pressing_ = pressOverUI_ = false;
}

}  // namespace sph
