/*
 * Observes a running engine and drives it with scripted touches, frame by frame. Panels and
 * Controls both walk the root canvases listed by the event system: the first sorts their direct
 * children into pages and panels, the second hit-tests the selectables below them, and Screen
 * joins the two results. Time moves only through Frame. Tap and Still each call it twice, so
 * fingerprints taken after either can be compared. Sounds and scene loads are counted through
 * hooks set up in the constructor, and Fingerprint mixes those counts with the shown nodes and the
 * stored settings.
 */
#include "app/CrawlProbe.h"

#include <algorithm>
#include <map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/media/AudioRecord.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/Toast.h"
#include "runner/GameManager.h"

namespace sph_app {

namespace {

// FNV-1a, 64 bits: a stable hash, the same in every process of a crawl.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // The closing zero byte keeps neighbouring strings apart: "ab" then "c" feeds other bytes than
  // "a" then "bc".
  void Text(const std::string& s) {
    Bytes(s.data(), s.size());
    Bytes("\0", 1);
  }
  void Number(uint64_t n) { Bytes(&n, sizeof n); }
};

// Root canvases, bottom-most first (the event system keeps the enabled ones).
std::vector<sph::GameObject*> RootCanvases(sph::Engine& engine) {
  std::vector<sph::GameObject*> out;
  for (sph::Canvas* c : sph::EventSystem::For(engine).Canvases())
    if (c->isRootCanvas()) out.push_back(c->gameObject());
  return out;
}

// A page covers its whole parent: anchored to both corners with no margin.
bool IsPage(const sph::GameObject* o) {
  // The comparisons are exact, so a child with even one pixel of margin is sorted as a panel and
  // is missing from BuiltPages.
  const sph::RectTransform* rt = sph::RectTransformOf(o);
  return rt && rt->anchorMin() == glm::vec2(0.0f) && rt->anchorMax() == glm::vec2(1.0f) &&
         rt->sizeDelta() == glm::vec2(0.0f);
}

// What a shown node looks like: where it sits, its size and scale, its
// picture, its text and its toggle's state.
void HashShown(const sph::Transform* t, Hash& h) {
  const sph::GameObject* o = t->gameObject();
  // A hidden node adds nothing of its own, so changes inside a hidden subtree leave the hash as it
  // was. Its parent still counts it among its children.
  if (!o->activeInHierarchy() || o->IsDestroyPending()) return;
  h.Text(o->name());
  h.Bytes(&t->LocalPosition(), sizeof(glm::vec3));
  h.Bytes(&t->LocalScale(), sizeof(glm::vec3));
  if (const sph::RectTransform* rt = sph::RectTransformOf(o)) {
    const glm::vec2 size = rt->sizeDelta(), at = rt->anchoredPosition();
    h.Bytes(&size, sizeof size);
    h.Bytes(&at, sizeof at);
  }
  if (const sph::Image* image = o->GetComponent<sph::Image>(); image && image->enabled()) {
    h.Text(image->sprite);
    h.Bytes(&image->color, sizeof image->color);
  }
  if (const sph::Text* text = o->GetComponent<sph::Text>(); text && text->enabled()) h.Text(text->text);
  if (const sph::Toggle* toggle = o->GetComponent<sph::Toggle>()) h.Number(toggle->isOn() ? 1 : 0);
  // The child count and the ")" after the last child fix the shape of the tree: a node that turns
  // from a child into a sibling changes the hash even if every name stays the same.
  h.Number(t->Children().size());
  for (const sph::Transform* c : t->Children()) HashShown(c, h);
  h.Text(")");
}

// The object that would take a press landing on `hit`: the nearest one
// upward with a press or click handler, as the event system routes it.
const sph::GameObject* PressTaker(sph::GameObject* hit) {
  // The walk ends at the first handler, whether or not it belongs to a Selectable. A plain handler
  // between the hit object and a button takes the press, and Controls then leaves that button out.
  for (sph::GameObject* o = hit; o;) {
    if (o->GetComponent<sph::IPointerDownHandler>() || o->GetComponent<sph::IPointerClickHandler>()) return o;
    sph::Transform* p = o->transform()->Parent();
    o = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

// Parents come before their children, and a hidden object ends its whole branch. An object gives
// at most one entry however many Selectables it carries; a second would get its own "#k" in
// Controls for the same spot.
void CollectSelectables(sph::Transform* t, std::vector<sph::Selectable*>& out) {
  sph::GameObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  for (sph::Selectable* s : o->GetComponents<sph::Selectable>())
    if (s->isActiveAndEnabled()) {
      out.push_back(s);
      break;
    }
  for (sph::Transform* c : t->Children()) CollectSelectables(c, out);
}

}  // namespace

// Counts scene loads in the engine it belongs to; owned by the engine.
class CrawlProbe::LoadCounter final : public sph::EngineSystem {
 public:
  void OnSceneLoaded(sph::Scene&) override { ++loads; }
  uint64_t loads = 0;
};

// Scene "Main" with the page "C/Home", no other panels and the control "C/Home/Play" gives
// "Main|C/Home,||C/Home/Play,". Order counts, and all quit screens share one key whatever was
// shown when the game ended.
std::string CrawlScreen::Key() const {
  if (quit) return "(quit)";
  std::string k = scene + "|";
  for (const std::string& p : pages) k += p + ",";
  k += "|";
  for (const std::string& p : panels) k += p + ",";
  if (!ad.empty()) k += "|ad " + ad;
  k += "|";
  for (const std::string& c : controls) k += c + ",";
  return k;
}

std::string CrawlScreen::Label() const {
  if (quit) return "(quit)";
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept. The
  // pages "C/Home" and "C/Popup" in "Main" become "Main: Home + Popup".
  auto last = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  std::string names;
  const std::vector<std::string>& from = pages.empty() ? panels : pages;
  for (const std::string& p : from) names += (names.empty() ? "" : " + ") + last(p);
  if (names.empty()) names = "(nothing shown)";
  return scene + ": " + names + (ad.empty() ? "" : " [" + ad + " ad]");
}

CrawlProbe::CrawlProbe(sph::Engine& engine, std::shared_ptr<sph::ScriptedInput> input)
    : engine_(engine), input_(std::move(input)), sounds_(std::make_shared<uint64_t>(0)) {
  engine_.SetInputSource(input_);
  // The callback holds its own share of the counter instead of `this`, so it does not depend on
  // the probe's address or lifetime.
  std::shared_ptr<uint64_t> sounds = sounds_;
  audioHandle_ = sph::AudioRecord::Subscribe([sounds](const sph::AudioEvent& e) {
    if (e.kind == sph::AudioEventKind::PLAY || e.kind == sph::AudioEventKind::ONESHOT) ++*sounds;
  });
  counter_ = engine_.GetSystem<LoadCounter>();
  // The engine keeps this counter when the probe goes. A later probe on the same engine finds it
  // with earlier loads already counted, which is why loads_ stores the starting value.
  if (!counter_) counter_ = engine_.AddSystem<LoadCounter>();
  loads_ = counter_->loads;
  // Pages already open at the start count as seen before any frame has run.
  NoteSeen();
}

CrawlProbe::~CrawlProbe() { sph::AudioRecord::Unsubscribe(audioHandle_); }

bool CrawlProbe::Quit() const { return GameManager::quitRequested; }

CrawlScreen CrawlProbe::Screen() const {
  CrawlScreen s = Panels();
  for (const CrawlControl& c : Controls()) s.controls.push_back(c.id);
  return s;
}

CrawlScreen CrawlProbe::Panels() const {
  CrawlScreen s;
  s.quit = GameManager::quitRequested;
  s.scene = engine_.ActiveScene().name();
  for (sph::GameObject* canvas : RootCanvases(engine_)) {
    if (!canvas->activeInHierarchy()) continue;
    for (sph::Transform* c : canvas->transform()->Children()) {
      sph::GameObject* o = c->gameObject();
      if (!o->activeInHierarchy() || o->IsDestroyPending()) continue;
      (IsPage(o) ? s.pages : s.panels).push_back(o->Path());
    }
  }
  if (const std::optional<sph::ShowingAd> ad = sph::AdNetwork::Showing()) s.ad = std::string(sph::AdFormatName(ad->format));
  return s;
}

std::vector<std::string> CrawlProbe::BuiltPages() const {
  std::vector<std::string> out;
  // Hidden pages are included on purpose of the list; each string has the same form as the entries
  // of seen_, so the two can be compared directly.
  for (sph::GameObject* canvas : RootCanvases(engine_))
    for (sph::Transform* c : canvas->transform()->Children())
      if (IsPage(c->gameObject())) out.push_back(engine_.ActiveScene().name() + " " + c->gameObject()->Path());
  return out;
}

std::vector<CrawlControl> CrawlProbe::Controls() const {
  std::vector<CrawlControl> out;
  // A full-screen ad covers the whole interface: nothing under it takes a finger.
  if (GameManager::quitRequested || sph::AdNetwork::Showing()) return out;
  sph::EventSystem& es = sph::EventSystem::For(engine_);
  // The rectangles and hit tests below need the current layout; a control moved since the last
  // update would otherwise be tested at its old place.
  es.UpdateLayout();
  const glm::vec2 screen(static_cast<float>(sph::Screen::width()), static_cast<float>(sph::Screen::height()));
  std::map<std::string, int> seen;
  for (sph::GameObject* canvas : RootCanvases(engine_)) {
    if (!canvas->activeInHierarchy()) continue;
    std::vector<sph::Selectable*> selectables;
    CollectSelectables(canvas->transform(), selectables);
    for (sph::Selectable* s : selectables) {
      sph::GameObject* o = s->gameObject();
      const std::string path = o->Path();
      // Counted before the checks below, so a control that is disabled or covered still uses up
      // its number. If the first of three controls with one path is disabled, the others remain
      // "#2" and "#3".
      const int k = ++seen[path];
      if (!s->IsInteractable()) continue;
      const sph::RectTransform* rt = sph::RectTransformOf(o);
      if (!rt) continue;
      const glm::vec2 centre = rt->ScreenRect().center();
      // The upper bounds are exclusive: on a screen 1080 pixels wide, a centre at x = 1080 is
      // already outside.
      if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) continue;
      if (PressTaker(es.RaycastTop(centre)) != o) continue;  // covered, or not a target itself
      out.push_back({k == 1 ? path : path + "#" + std::to_string(k), path, centre});
    }
  }
  return out;
}

uint64_t CrawlProbe::Fingerprint() const {
  Hash h;
  h.Text(engine_.ActiveScene().name());
  // Loading a scene again may leave every node looking the same; the load count still tells the
  // two states apart.
  h.Number(counter_->loads - loads_);
  h.Number(GameManager::quitRequested ? 1 : 0);
  for (sph::GameObject* canvas : RootCanvases(engine_)) HashShown(canvas->transform(), h);
  for (const auto& [key, value] : sph::Prefs::Dump()) {
    h.Text(key);
    h.Text(value);
  }
  h.Number(sph::AnalyticsSdk::LoggedEvents().size());
  h.Number(sph::AdNetwork::LoggedEvents().size());
  h.Number(*sounds_);
  const std::vector<sph::ToastMessage> toasts = sph::Toast::Shown();
  h.Number(toasts.size());
  if (!toasts.empty()) {
    h.Text(toasts.back().message);
    // The time tells a repeated toast from the earlier one when text and number of toasts are
    // equal.
    h.Bytes(&toasts.back().shownAt, sizeof(double));
  }
  return h.h;
}

void CrawlProbe::Frame(double dt) {
  // Once the game has quit no more frames run, so if the press in Tap ends the game, the frame
  // after the release does nothing.
  if (GameManager::quitRequested) return;
  engine_.Frame(dt);
  NoteSeen();
}

void CrawlProbe::NoteSeen() {
  const CrawlScreen s = Panels();
  for (const std::string& p : s.pages) seen_.insert(s.scene + " " + p);
}

void CrawlProbe::Tap(const CrawlControl& c, double dt) {
  // Press and release get a frame each, so the engine runs once with the finger down and once with
  // it up. The centre is the one Controls measured; if the layout has changed since, the tap may
  // land on something else.
  input_->Press(c.centre);
  Frame(dt);
  input_->Release();
  Frame(dt);
}

void CrawlProbe::Still(double dt) {
  Frame(dt);
  Frame(dt);
}

}  // namespace sph_app
