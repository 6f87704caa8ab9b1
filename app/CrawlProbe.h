#pragma once
// What the screen crawler reads from a running game and how it touches it,
// in one engine: which screen is shown, which controls a finger could tap
// there, and a fingerprint of everything a tap can change that the player or
// the studio would notice.
//
// A screen is the scene plus the set of shown panels (the shown children of
// the root canvases) and the controls a finger can reach. A page is a panel
// stretched over the whole canvas (pages, popups, dialogs, covers and
// loading screens all are); the other panels (the head bar, the play area, a
// row of buttons) tell apart screens such as "home" and "playing" that show
// no page.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sph {
class Engine;
class GameObject;
class ScriptedInput;
}  // namespace sph

namespace sph_app {

struct CrawlScreen {
  std::string scene;
  std::vector<std::string> pages;   // shown pages, in hierarchy order (paths)
  std::vector<std::string> panels;  // the other shown canvas children (paths)
  std::string ad;                   // the full-screen ad playing over it, if any
  bool quit = false;                // the player left the game
  // The controls a finger can reach on it (CrawlControl ids): a page whose
  // Start button has come is another screen than the same page still loading.
  std::vector<std::string> controls;

  // Identifies the screen: equal keys are the same screen.
  std::string Key() const;
  // A short name for a thumbnail: the scene and its top pages.
  std::string Label() const;
};

struct CrawlControl {
  std::string id;    // the object's path, with "#k" for the k-th control of that path (k >= 1)
  std::string path;  // the object's path
  glm::vec2 centre{0.0f};  // screen pixels, origin bottom-left
};

class CrawlProbe {
 public:
  // Watches `engine` from now on (sounds played and scenes loaded are
  // counted from here) and drives it through `input`.
  CrawlProbe(sph::Engine& engine, std::shared_ptr<sph::ScriptedInput> input);
  ~CrawlProbe();
  CrawlProbe(const CrawlProbe&) = delete;
  CrawlProbe& operator=(const CrawlProbe&) = delete;

  CrawlScreen Screen() const;
  bool Quit() const;
  // Every page built in the scene, shown or not ("SCENE PATH").
  std::vector<std::string> BuiltPages() const;
  // Shown, interactable controls whose on-screen centre a press reaches: the
  // top-most target under the centre hands the press to this control. None
  // while a full-screen ad plays over the game.
  std::vector<CrawlControl> Controls() const;
  // A hash of what the player or the studio can observe: the scene and its
  // loads, every shown interface node (its place, size, picture, text), the
  // settings store, the analytics events, the ad events, the sounds started,
  // the toasts, the quit.
  uint64_t Fingerprint() const;

  // One frame of `dt` seconds; afterwards every page shown is noted.
  void Frame(double dt);
  // A finger's tap at `c`'s centre: press, one frame, release, one frame.
  void Tap(const CrawlControl& c, double dt);
  // Two frames without input: what a tap takes, for a like-for-like baseline.
  void Still(double dt);

  // Every page shown at some frame since the probe started ("SCENE PATH").
  const std::set<std::string>& SeenPages() const { return seen_; }

 private:
  void NoteSeen();
  // The screen without its controls (cheap: no hit tests).
  CrawlScreen Panels() const;

  sph::Engine& engine_;
  std::shared_ptr<sph::ScriptedInput> input_;
  int audioHandle_ = 0;
  std::shared_ptr<uint64_t> sounds_;
  uint64_t loads_ = 0;
  std::set<std::string> seen_;
  class LoadCounter;
  LoadCounter* counter_ = nullptr;
};

}  // namespace sph_app
