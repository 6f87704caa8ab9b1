/*
 * Plays a parsed script against the live engine: Run hands the commands to Step in order, and Step
 * either acts on the game or compares its state with what the script expects. Time passes in
 * frames of dt_ seconds, so waits and drags are counted in frames and not by the wall clock. The
 * first command that fails ends the run, with its script line in `failure`, while a quit ends it
 * as a success. Between commands the runner remembers whether the pointer is down (held_) and
 * whether to stop (quit_). The helpers ask the second scene first, then the follow scene, then the
 * runner's own controller.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Network.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiTester.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "app/CommandLine.h"
#include "app/FollowPilot.h"
#include "app/SecondPilot.h"
#include "runner/GameManager.h"
#include "runner/Player.h"

namespace sph_app {

namespace {

// Script positions are fractions of the screen, so a script does not depend on the window's size:
// (0.5, 0.25) on a 1080 by 1920 screen is pixel (540, 480).
glm::vec2 Pixels(glm::vec2 fraction) {
  return {fraction.x * static_cast<float>(sph::Screen::width()), fraction.y * static_cast<float>(sph::Screen::height())};
}

// A control that is not found counts as not shown, so waiting for it to be hidden succeeds at
// once.
bool Shown(const std::string& name) {
  sph::GameObject* o = sph::UiTester::FindControl(name);
  return o && o->activeInHierarchy();
}

// The run has stopped past the finish line: the ball reached its own cube.
bool Finished() {
  if (SecondPilot::Active()) return SecondPilot::Won();
  if (FollowPilot::Active()) return FollowPilot::Won();
  const GameManager* gm = GameManager::instance.Get();
  // Both flags are needed: _finishLineOn alone is also set while the ball is still on the stair,
  // and _isStopped alone can mean a run that ended before the line.
  return gm && gm->_finishLineOn && gm->_isStopped;
}

// The value of the player's ball, 0 without a player.
int BallValue() {
  if (SecondPilot::Active()) return SecondPilot::BallValue();
  if (FollowPilot::Active()) return FollowPilot::BallValue();
  const Player* p = Player::instance.Get();
  // An index outside SCORE_BALL gives 0, the same answer as no player, instead of reading past the
  // table.
  if (!p || p->childBallID < 0 || p->childBallID >= static_cast<int>(Player::SCORE_BALL.size())) return 0;
  return Player::SCORE_BALL[static_cast<size_t>(p->childBallID)];
}

// The finish cube tagged `value` in the current course, or nullptr.
sph::GameObject* FinishCube(sph::Transform* t, const std::string& value) {
  sph::GameObject* o = t->gameObject();
  // The layer is checked along with the tag, so an object elsewhere in the course with the same
  // tag is not taken for a finish cube.
  if (o->layer() == sph::Layers::FINISH_CUBE && o->tag() == value) return o;
  for (sph::Transform* c : t->Children())
    if (sph::GameObject* found = FinishCube(c, value)) return found;
  return nullptr;
}

// The highest finish cube (by value) that a ball of `radius` at `at`
// touches; 0 for none. The win is decided by touching the own value's cube,
// so a ball resting against the riser of its cube has arrived.
int HighestCubeTouched(sph::Transform* t, glm::vec3 at, float radius) {
  int best = 0;
  sph::GameObject* o = t->gameObject();
  if (o->layer() == sph::Layers::FINISH_CUBE)
    if (const auto* box = o->GetComponent<sph::BoxCollider>()) {
      // Sphere against box, worked out in the box's own space: clamping the ball's centre to the
      // half extents gives the nearest point of the box, and the scale turns the remaining gap
      // back into world units. With a half extent of 0.5, a centre at 0.8 on one axis and inside
      // on the others, and a scale of 2, the gap is 0.3 * 2 = 0.6, so a radius of 0.6 or more
      // touches. A centre inside the box has gap 0.
      const glm::vec3 local = t->InverseTransformPoint(at) - box->center();
      const glm::vec3 half = box->size() * 0.5f;
      const glm::vec3 nearest = glm::clamp(local, -half, half);
      const glm::vec3 gap = (local - nearest) * t->LossyScale();
      if (glm::length(gap) <= radius) best = std::atoi(o->tag().c_str());
    }
  // The whole subtree is searched without stopping at the first hit, because a ball can touch two
  // neighbouring cubes: touching 64 and 128 gives 128.
  for (sph::Transform* c : t->Children()) best = std::max(best, HighestCubeTouched(c, at, radius));
  return best;
}

// How long ago (real seconds) a toast counts as just shown.
constexpr double TOAST_RECENT_SECONDS = 3.0;

}  // namespace

// Looks at the object itself before its children, depth first, so a script can name a button and
// get the label inside it. With several texts below, the first in child order wins.
sph::Text* TextUnder(sph::GameObject* o) {
  if (!o) return nullptr;
  if (auto* t = o->GetComponent<sph::Text>()) return t;
  for (sph::Transform* c : o->transform()->Children())
    if (sph::Text* t = TextUnder(c->gameObject())) return t;
  return nullptr;
}

ScenarioRunner::ScenarioRunner(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input,
                               const sph::LogCapture& log)
    : engine_(engine), dt_(dt), input_(std::move(input)), log_(log) {
  // Presses and moves made in Step reach the game only through this source. The parameter has been
  // moved from by now, so the member must be passed.
  engine_.SetInputSource(input_);
}

void ScenarioRunner::Frames(int n) {
  // The exit dialog's "yes" ends the game: no frames after it.
  for (int i = 0; i < n && !GameManager::quitRequested; ++i) engine_.Frame(dt_);
}

// Rounds to the nearest frame: 0.5 s at a dt_ of 0.02 is 25 frames. Less than half a frame becomes
// 0, which is why the callers that need at least one frame raise the result to 1.
int ScenarioRunner::FramesFor(double seconds) const { return static_cast<int>(std::lround(seconds / dt_)); }

bool ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands, std::string& failure) {
  // Checked before the first command runs, so a script that needs screenshots fails at once and
  // not halfway through.
  if (!shot)
    for (const ScenarioCommand& c : commands)
      if (c.kind == ScenarioCommand::Kind::SHOT) {
        failure = "line " + std::to_string(c.line) + ": shot " + c.name +
                  ": screenshots need the window; this run is headless (run without --headless, with a display)";
        return false;
      }
  for (const ScenarioCommand& c : commands) {
    if (!Step(c, failure)) return false;
    // Commands after a quit are skipped, expectations included, and the run still counts as
    // passed. The check comes after Step, so a command that itself failed is reported even if the
    // game quit during it.
    if (quit_) break;
    if (GameManager::quitRequested) {  // the player quit the game; the rest cannot run
      quit_ = true;
      break;
    }
  }
  return true;
}

bool ScenarioRunner::Step(const ScenarioCommand& c, std::string& failure) {
  using K = ScenarioCommand::Kind;
  // Returns false so that a case can set the message and leave Step in one statement.
  auto fail = [&](const std::string& what) {
    failure = "line " + std::to_string(c.line) + ": " + what;
    return false;
  };
  switch (c.kind) {
    case K::WAIT:
      Frames(FramesFor(c.seconds));
      return true;
    case K::WAIT_UNTIL_SHOWN:
    case K::WAIT_UNTIL_HIDDEN:
    case K::WAIT_UNTIL_FINISHED: {
      auto done = [&] {
        if (c.kind == K::WAIT_UNTIL_FINISHED) return Finished();
        return Shown(c.name) == (c.kind == K::WAIT_UNTIL_SHOWN);
      };
      // The condition is tested before each frame and once more after the last, so one that
      // already holds costs no frames. With 2 s at a dt_ of 0.02, up to 100 frames are run. Once
      // the game has quit, Frames does nothing and the loop simply runs out.
      const int limit = std::max(1, FramesFor(c.seconds));
      for (int i = 0; i < limit && !done(); ++i) Frames(1);
      if (done()) return true;
      if (c.kind == K::WAIT_UNTIL_FINISHED) {
        const GameManager* gm = GameManager::instance.Get();
        std::string state = !gm ? "no controller" : !gm->_finishLineOn ? "the ball has not crossed the finish line"
                                                                       : "the ball is still on the stair";
        // The assignments below override one another, so their order matters: an early stop
        // replaces the stair or finish line wording, and an active second or follow scene replaces
        // whatever the runner's controller suggested.
        if (gm && gm->_isStopped && !gm->_finishLineOn) state = "the run stopped before the finish line";
        if (SecondPilot::Active())
          state = "the second scene's ball " + std::string(SecondPilot::Running() ? "still running" : "stopped short of its block");
        else if (FollowPilot::Active())
          state = "the follow ball " + std::string(FollowPilot::Running() ? "still running" : "stopped short of its block");
        return fail("expected the run finished within " + std::to_string(c.seconds) + " s, found " + state +
                    " (ball " + std::to_string(BallValue()) + ")");
      }
      return fail("expected " + c.name + (c.kind == K::WAIT_UNTIL_SHOWN ? " shown" : " hidden") + " within " +
                  std::to_string(c.seconds) + " s, found it " +
                  (sph::UiTester::FindControl(c.name) ? (Shown(c.name) ? "shown" : "hidden") : "missing"));
    }
    // Unlike the waits above, this one runs a frame before its first look, since nothing can count
    // as new until the game has moved on. The start index relies on the log only growing while the
    // wait lasts.
    case K::WAIT_UNTIL_AD: {
      // Only events raised from here on count: the ones before are history.
      const size_t from = sph::AdNetwork::LoggedEvents().size();
      auto raised = [&] {
        const std::vector<sph::AdLoggedEvent> events = sph::AdNetwork::LoggedEvents();
        for (size_t i = from; i < events.size(); ++i)
          if (events[i].event == c.name && events[i].slot == c.value) return true;
        return false;
      };
      const int limit = std::max(1, FramesFor(c.seconds));
      for (int i = 0; i < limit && !GameManager::quitRequested; ++i) {
        Frames(1);
        if (raised()) return true;
      }
      return fail("expected the ad event " + c.name + " for " + c.value + " within " + std::to_string(c.seconds) +
                  " s, found none");
    }
    // The checks go from missing, through not a button, hidden and not interactable, to a tap that
    // did not arrive, so the failure names the earliest cause that applies.
    case K::TAP: {
      sph::GameObject* o = sph::UiTester::FindControl(c.name);
      if (!o) return fail("tap " + c.name + ": no such control (or the name is ambiguous)");
      sph::Button* b = sph::UiTester::FindButton(c.name);
      if (!b) return fail("tap " + c.name + ": found " + o->Path() + ", which is not a button");
      if (!b->gameObject()->activeInHierarchy()) return fail("tap " + c.name + ": the control is hidden");
      if (!b->IsInteractable()) return fail("tap " + c.name + ": the control is not interactable");
      if (!sph::UiTester::Tap(b, dt_)) return fail("tap " + c.name + ": the tap did not reach it (covered?)");
      return true;
    }
    // Activates the page directly, without the taps that would lead to it, then runs one frame so
    // the next command meets a game that has stepped with the page on.
    case K::SHOW: {
      sph::GameObject* o = sph::UiTester::FindControl(c.name);
      if (!o) return fail("show " + c.name + ": no such page (or the name is ambiguous)");
      o->SetActive(true);
      Frames(1);
      return true;
    }
    case K::PRESS:
      input_->Press(Pixels(c.from));
      // Tells a following drag that the pointer is already down, so it continues this press and
      // does not begin another.
      held_ = true;
      Frames(1);
      return true;
    case K::DRAG: {
      if (!held_) {
        input_->Press(Pixels(c.from));
        held_ = true;
        Frames(1);
      }
      int n = std::max(1, FramesFor(c.seconds));
      // Counting from 1 to n makes the last step land exactly on the target: from 0.2 to 0.8 in 4
      // frames the pointer visits 0.35, 0.5, 0.65 and 0.8. It stays down afterwards, so drags can
      // be chained until a release.
      for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        input_->MoveTo(Pixels(c.from + (c.to - c.from) * t));
        Frames(1);
      }
      return true;
    }
    case K::RELEASE:
      input_->Release();
      // Without this reset the next drag would move a pointer that is no longer pressed.
      held_ = false;
      Frames(1);
      return true;
    case K::KEY_BACK:
      input_->Back();
      Frames(1);
      return true;
    case K::SET: {
      // The same rule as --set: a whole number is stored as one.
      PrefSetting setting;
      std::string error;
      if (!ParsePrefSetting(c.name + "=" + c.value, setting, error)) return fail(error);
      ApplyPrefSettings({setting});
      return true;
    }
    case K::EXPECT_PREF: {
      if (!sph::Prefs::HasKey(c.name)) return fail("expected " + c.name + " = " + c.value + ", found no such key");
      // GetString hands back its default when the key holds no text, so getting the marker back
      // means a whole number is stored. It is then compared as text: a stored 12 matches "12" but
      // not "012".
      const std::string marker = "\x01";
      std::string text = sph::Prefs::GetString(c.name, marker);
      std::string found = text == marker ? std::to_string(sph::Prefs::GetInt(c.name)) : text;
      if (found != c.value) return fail("expected " + c.name + " = " + c.value + ", found " + found);
      return true;
    }
    case K::EXPECT_SHOWN:
    case K::EXPECT_HIDDEN: {
      sph::GameObject* o = sph::UiTester::FindControl(c.name);
      // A missing control counts as hidden here too, so expecting it hidden passes.
      bool shown = o && o->activeInHierarchy();
      bool want = c.kind == K::EXPECT_SHOWN;
      if (shown != want)
        return fail("expected " + c.name + (want ? " shown" : " hidden") + ", found it " +
                    (o ? (shown ? "shown" : "hidden") : "missing"));
      if (c.value.empty()) return true;
      // The text as the player reads it, in the run's language (`expect text` reads the English id).
      const sph::Text* t = TextUnder(o);
      if (!t) return fail("expected " + c.name + " to read \"" + c.value + "\", found no text there");
      if (const std::string shownText = t->Shown(); shownText != c.value)
        return fail("expected " + c.name + " to read \"" + c.value + "\" in " + sph::ActiveLanguage() + ", found \"" +
                    shownText + "\"");
      return true;
    }
    case K::EXPECT_CLEAR: {
      const std::string why = sph::UiTester::WhyNotClear(sph::UiTester::FindControl(c.name));
      if (!why.empty()) return fail("expected " + c.name + " shown whole, found " + why);
      return true;
    }
    case K::EXPECT_LOG:
      if (!log_.Contains(c.name)) {
        std::string last = log_.Lines().empty() ? "(no lines)" : log_.Lines().back().text;
        return fail("expected a log line containing \"" + c.name + "\", found none (last: " + last + ")");
      }
      return true;
    case K::EXPECT_BALL:
      if (BallValue() != c.ball)
        return fail("expected ball " + std::to_string(c.ball) + ", found " +
                    (BallValue() ? "ball " + std::to_string(BallValue()) : std::string("no player")));
      return true;
    case K::EXPECT_ON_CUBE: {
      const Player* p = Player::instance.Get();
      const sph::GameObject* ball = p ? p->ActiveBall() : nullptr;
      sph::GameObject* course = sph::GameObject::FindWithTag("PathCreator");
      if (!ball || !course) return fail("expected the ball on cube " + std::to_string(c.ball) + ", found no ball or course");
      // Looked up first so that a course without this cube is told apart from a ball that came to
      // rest elsewhere.
      if (!FinishCube(course->transform(), std::to_string(c.ball)))
        return fail("expected the ball on cube " + std::to_string(c.ball) + ", found the course has no such cube");
      const glm::vec3 at = ball->transform()->Position();
      float radius = 0.0f;
      if (const auto* sphere = ball->GetComponent<sph::SphereCollider>()) {
        const glm::vec3 s = ball->transform()->LossyScale();
        // The largest axis scale decides, so a radius of 0.5 under a scale of (1, 2, 1) becomes 1.
        // Without a sphere collider the radius stays 0 and only a centre within a cube's box
        // counts as touching.
        radius = sphere->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      }
      const int top = HighestCubeTouched(course->transform(), at, radius);
      // The match is exact: a ball that also touches a higher cube fails, as does one that fell
      // short.
      if (top != c.ball)
        return fail("expected the ball on cube " + std::to_string(c.ball) + ", found it " +
                    (top ? "at cube " + std::to_string(top) : std::string("on no cube")) + " (z " +
                    std::to_string(at.z) + ")");
      return true;
    }
    // Visibility is not checked, so the text of a hidden control can be tested as well.
    case K::EXPECT_TEXT: {
      sph::GameObject* o = sph::UiTester::FindControl(c.name);
      sph::Text* t = TextUnder(o);
      if (!t) return fail("expected " + c.name + " to show \"" + c.value + "\", found " + (o ? "no text there" : "no such object"));
      if (t->text != c.value) return fail("expected " + c.name + " to show \"" + c.value + "\", found \"" + t->text + "\"");
      return true;
    }
    // The toast on screen matches whatever its age; otherwise the history is searched in real
    // seconds, not game time. At 10.0 s a toast shown at 7.2 still counts and one shown at 6.9
    // does not.
    case K::EXPECT_TOAST: {
      const sph::ToastMessage* now = sph::Toast::Current();
      if (now && now->message == c.name) return true;
      const double since = sph::Time::realtimeSinceStartup() - TOAST_RECENT_SECONDS;
      std::string last = "none";
      for (const sph::ToastMessage& m : sph::Toast::Shown()) {
        if (m.message == c.name && m.shownAt >= since) return true;
        last = "\"" + m.message + "\"";
      }
      return fail("expected the toast \"" + c.name + "\" now or within the last 3 s, found " +
                  (now ? "\"" + now->message + "\" on screen" : "the last one " + last));
    }
    case K::EXPECT_AD: {
      const std::optional<sph::ShowingAd> ad = sph::AdNetwork::Showing();
      const std::string found = ad ? std::string(sph::AdFormatName(ad->format)) : "none";
      // The placement takes part only when the script names one; otherwise any ad of the right
      // format passes. With no ad playing the found text is "none", which is how a script expects
      // none.
      const std::string want = c.name + (c.value.empty() ? "" : " " + c.value);
      const std::string got = found + (ad && !c.value.empty() ? " " + ad->placement : "");
      if (got != want)
        return fail("expected " + (c.name == "none" ? std::string("no full-screen ad") : "a " + want + " ad") +
                    " playing, found " + (ad ? "a " + found + " ad for " + ad->placement : std::string("none")));
      return true;
    }
    case K::EXPECT_BANNER: {
      // On a mismatch with c.on false a banner must be present, so reading its placement in the
      // message is valid.
      const std::optional<sph::ShowingBanner> banner = sph::AdNetwork::VisibleBanner();
      if (banner.has_value() != c.on)
        return fail(c.on ? std::string("expected a banner shown, found none")
                         : "expected no banner, found one for " + banner->placement);
      return true;
    }
    case K::ADS: {
      // Parsing starts from the current rewarded behaviour, so whatever the parser leaves
      // untouched keeps its value.
      sph::AdBehaviour b = sph::AdNetwork::Behaviour(sph::AdFormat::REWARDED);
      std::optional<bool> net;
      std::string why;
      if (!sph::AdNetwork::ParseSettings(c.name, b, net, why)) return fail(why);
      sph::AdNetwork::Configure(b);
      return true;
    }
    case K::NET:
      sph::Network::SetReachable(c.on);
      return true;
    // Pausing and resuming run no frame themselves; game time moves on only with a later command
    // that steps frames.
    case K::APP_PAUSE:
    case K::APP_RESUME:
      engine_.SetApplicationPaused(c.kind == K::APP_PAUSE, sph::PauseSource::HOST);
      return true;
    case K::SHOT: {
      std::string error;
      if (!shot) return fail("shot " + c.name + ": no window to take it from");
      if (!shot(c.name, error)) return fail("shot " + c.name + ": " + error);
      return true;
    }
    case K::QUIT:
      // Only sets the mark; Run sees it after this step and leaves the remaining commands
      // unplayed.
      quit_ = true;
      return true;
  }
  return true;
}

}  // namespace sph_app
