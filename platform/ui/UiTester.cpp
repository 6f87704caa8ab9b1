/*
 * Finds interface objects by path and works them through simulated pointer input, or reports why a
 * player could not. Find resolves a name through a cache shared by all calls and insists on a
 * single match. Tap, TapAt and Drag first drain input already queued, then queue each pointer step
 * and run a frame so the engine handles it before the next. WhyNotClear measures and raycasts
 * without running frames, and Click calls the listeners with no input at all.
 */
#include "platform/ui/UiTester.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace sph {
namespace {

// Cuts at each slash: "a/b" gives a and b, a trailing slash adds no empty segment, and "a//b"
// gives an empty one in the middle. The views point into the caller's text, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    out.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

// `o` is named by the last segment and its ancestors by the ones before it.
bool PathMatches(const GameObject& o, const std::vector<std::string_view>& segs, bool fromRoot) {
  const GameObject* g = &o;
  for (size_t k = segs.size(); k-- > 0;) {
    if (!g || g->name() != segs[k]) return false;
    const Transform* p = g->transform()->Parent();
    g = p ? p->gameObject() : nullptr;
  }
  // g now stands one level above the first segment, so null means the path began at a scene root.
  return !fromRoot || g == nullptr;
}

// The objects one path matched, with the stamps they were collected under; Find rebuilds the list
// when a stamp differs.
struct PathLookup {
  const Engine* engine = nullptr;
  uint64_t made = 0;   // Object::CreatedCount() then
  uint64_t paths = 0;  // GameObject::PathsEpoch() then
  std::vector<Ref<GameObject>> objects;
};

// Entries are never erased, only refilled when stale, so the table grows by one for each distinct
// path asked for.
std::unordered_map<std::string, PathLookup>& Lookups() {
  static std::unordered_map<std::string, PathLookup> lookups;
  return lookups;
}

// Any other kind of input source on the engine is replaced, not wrapped.
ScriptedInput& ScriptedSource(Engine& e) {
  if (auto* in = dynamic_cast<ScriptedInput*>(e.GetInputSource())) return *in;
  auto in = std::make_shared<ScriptedInput>();
  e.SetInputSource(in);
  return *in;
}

// Lets queued input play out and lifts a pointer that is still held, so the
// next press is a fresh one.
ScriptedInput& ReadyInput(Engine& e, double dt) {
  ScriptedInput& in = ScriptedSource(e);
  // The cap ends the wait after 100000 frames if the source never goes idle.
  for (int guard = 0; !in.Idle() && guard < 100000; ++guard) e.Frame(dt);
  if (e.InputFrame().pointerHeld) {
    in.Release();
    e.Frame(dt);
  }
  return in;
}

}  // namespace

GameObject* UiTester::Find(std::string_view pathOrName, Filter filter) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || pathOrName.empty()) return nullptr;
  const bool fromRoot = pathOrName.front() == '/';
  if (fromRoot) pathOrName.remove_prefix(1);
  const std::vector<std::string_view> segs = Split(pathOrName);
  if (segs.empty()) return nullptr;
  // The objects the path names, in creation order, kept per path and engine
  // until anything is made, renamed or moved to another parent: a bot asks
  // for the same pages every frame, and walking every object for each was
  // most of its frame.
  PathLookup& found = Lookups()[std::string(fromRoot ? "/" : "") + std::string(pathOrName)];
  if (found.engine != e || found.made != Object::CreatedCount() || found.paths != GameObject::PathsEpoch()) {
    found.engine = e;
    found.made = Object::CreatedCount();
    found.paths = GameObject::PathsEpoch();
    found.objects.clear();
    for (GameObject* o : e->AllObjects())
      if (PathMatches(*o, segs, fromRoot)) found.objects.emplace_back(o);
  }
  std::vector<GameObject*> shown, hidden;
  for (const Ref<GameObject>& ref : found.objects) {
    GameObject* o = ref.Get();
    // The filter is not part of the cache key, so it is applied here on each call; objects that
    // died since the list was made are dropped here too.
    if (!o || o->IsDead() || (filter && !filter(*o))) continue;
    (o->activeInHierarchy() ? shown : hidden).push_back(o);
  }
  const std::vector<GameObject*>& pick = shown.empty() ? hidden : shown;
  if (pick.size() == 1) return pick.front();
  if (pick.size() > 1) {
    std::string paths;
    for (const GameObject* o : pick) paths += " " + o->Path();
    Log::Error("UiTester: '" + std::string(pathOrName) + "' is ambiguous:" + paths);
  }
  return nullptr;
}

GameObject* UiTester::FindControl(std::string_view pathOrName) { return Find(pathOrName, nullptr); }

Button* UiTester::FindButton(std::string_view pathOrName) { return FindControl<Button>(pathOrName); }

bool UiTester::Tap(std::string_view pathOrName, double frameSeconds) {
  Button* b = FindButton(pathOrName);
  if (!b) {
    Log::Error("UiTester: no button '" + std::string(pathOrName) + "'");
    return false;
  }
  return Tap(b, frameSeconds);
}

bool UiTester::Tap(Button* button, double frameSeconds) {
  if (!button) return false;
  GameObject* o = button->gameObject();
  if (!o->activeInHierarchy()) {
    Log::Warning("UiTester: " + o->Path() + " is not shown; nothing tapped");
    return false;
  }
  Engine& e = *o->engine();
  // Held as a Ref because the frames run by ReadyInput can destroy the object.
  const Ref<GameObject> target = o;
  ScriptedInput& in = ReadyInput(e, frameSeconds);
  if (!target || !target->activeInHierarchy()) return false;  // gone while earlier input played out
  EventSystem& es = EventSystem::For(e);
  // ScreenRect is read next, so the layout must be current or the press could land where the
  // button used to be.
  es.UpdateLayout();
  const glm::vec2 centre = RectTransformOf(target.Get())->ScreenRect().center();
  // Both are read before the press, since the click may destroy the button.
  const uint64_t id = target->InstanceId();
  const uint64_t before = es.buttonsFired();
  in.Press(centre);
  e.Frame(frameSeconds);
  in.Release();
  e.Frame(frameSeconds);
  // The count shows that some button fired during the tap and the id that it was this one: if a
  // covering button takes the press, the count rises but the id differs.
  return es.buttonsFired() > before && es.lastFiredButtonId() == id;
}

std::string UiTester::WhyNotClear(GameObject* o) {
  if (!o) return "no such control";
  if (!o->activeInHierarchy()) return o->Path() + " is hidden";
  const RectTransform* rt = RectTransformOf(o);
  if (!rt) return o->Path() + " is not part of the interface";
  Engine& e = *o->engine();
  EventSystem& es = EventSystem::For(e);
  es.UpdateLayout();
  const Rect r = rt->ScreenRect();
  const ScreenInsets inset = e.CoveredInsets();
  const float w = static_cast<float>(e.InputFrame().screenWidth), h = static_cast<float>(e.InputFrame().screenHeight);
  // Half a pixel of slack for rounding at the edges.
  constexpr float SLACK = 0.5f;
  auto box = [](const Rect& b) {
    return "(" + std::to_string(static_cast<int>(b.x)) + ", " + std::to_string(static_cast<int>(b.y)) + ") " +
           std::to_string(static_cast<int>(b.width)) + " x " + std::to_string(static_cast<int>(b.height));
  };
  // On a screen 1080 wide, a right edge at 1080.4 passes and one at 1080.6 is reported.
  if (r.x < -SLACK || r.max().x > w + SLACK || r.y < -SLACK || r.max().y > h + SLACK)
    return o->Path() + " at " + box(r) + " reaches off the screen";
  if (r.y < inset.bottom - SLACK) return o->Path() + " at " + box(r) + " is under the bottom strip of " +
                                         std::to_string(static_cast<int>(inset.bottom)) + " px";
  if (r.max().y > h - inset.top + SLACK) return o->Path() + " at " + box(r) + " is under the top strip of " +
                                                std::to_string(static_cast<int>(inset.top)) + " px";
  GameObject* hit = es.RaycastTop(r.center());
  // Climbing from the hit lets a child, such as a label on the button, count as the control
  // itself.
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->Parent())
    if (t->gameObject() == o) return {};
  return o->Path() + " is covered at its centre by " + (hit ? hit->Path() : std::string("nothing that takes taps"));
}

void UiTester::TapAt(glm::vec2 p, double frameSeconds) {
  Engine& e = Engine::Current();
  ScriptedInput& in = ReadyInput(e, frameSeconds);
  in.Press(p);
  e.Frame(frameSeconds);
  in.Release();
  e.Frame(frameSeconds);
}

void UiTester::Drag(glm::vec2 from, glm::vec2 to, int moves, double frameSeconds) {
  Engine& e = Engine::Current();
  ScriptedInput& in = ReadyInput(e, frameSeconds);
  // Zero or negative moves become one, so the pointer still reaches `to` before the release.
  if (moves < 1) moves = 1;
  in.Press(from);
  e.Frame(frameSeconds);
  for (int i = 1; i <= moves; ++i) {
    // Going from 0 to 100 in 5 moves visits 20, 40, 60, 80 and 100.
    in.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    e.Frame(frameSeconds);
  }
  in.Release();
  e.Frame(frameSeconds);
}

bool UiTester::Click(Button* button) {
  if (!button) return false;
  button->onClick.Invoke();
  return true;
}

bool UiTester::Click(std::string_view pathOrName) {
  Button* b = FindButton(pathOrName);
  if (!b) Log::Error("UiTester: no button '" + std::string(pathOrName) + "'");
  return Click(b);
}

}  // namespace sph
