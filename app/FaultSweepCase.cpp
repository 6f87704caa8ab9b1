#include "app/FaultSweepCase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/FaultSweepFlows.h"
#include "app/FaultSweepOracle.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"

namespace sph_app {

namespace {

// Game-loop seconds a control must have been tappable before the player
// taps it (a person's reaction; it also lets a page finish opening).
constexpr double REACTION_SECONDS = 0.35;
// Seconds an end must stay on screen to count: a flow that only passes
// through its home page on the way to its ad has not ended.
constexpr double HOLD_SECONDS = 3.0;
// Seconds after the fault clears within which the flow must end. The
// longest wait a flow has is the quit popup's 30 s for its ad.
constexpr double BOUND_SECONDS = 45.0;
// Seconds the prefix may take to reach the scene's home page.
constexpr double HOME_SECONDS = 30.0;
// Seconds the player waits for a tapped control to do something before
// tapping it again.
constexpr double PATIENCE_SECONDS = 2.0;
// "yes" answers to a repeated question before the player gives up with "no".
constexpr int YES_ANSWERS = 2;

bool Shown(const std::string& path) {
  sph::GameObject* o = sph::UiTester::FindControl(path);
  return o && o->activeInHierarchy();
}

bool IsUnder(sph::GameObject* o, sph::GameObject* root) { return o && o->transform()->IsChildOf(root->transform()); }

// Shown, interactable and the top-most target under its middle: a finger
// would reach it.
bool Tappable(const std::string& path) {
  // A full-screen ad covers the game, and a paused app takes no input.
  if (sph::AdNetwork::Showing() || sph::Engine::Current().IsApplicationPaused()) return false;
  sph::Button* b = sph::UiTester::FindButton(path);
  if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
  sph::EventSystem* es = sph::EventSystem::Current();
  const sph::RectTransform* rect = sph::RectTransformOf(b->gameObject());
  if (!es || !rect) return false;
  return IsUnder(es->RaycastTop(rect->ScreenRect().center()), b->gameObject());
}

std::string Seconds(int frames, double dt) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", frames * dt);
  return text;
}

// Runs script lines and writes them down, frames of waiting included.
class Recorder {
 public:
  Recorder(ScenarioRunner& runner, double dt) : runner_(runner), dt_(dt) {}

  bool Do(const std::string& line, std::string& failure) {
    Flush();
    lines_.push_back(line);
    std::vector<ScenarioCommand> parsed;
    if (!ParseScenario(line, parsed, failure) || parsed.size() != 1) {
      failure = "bad line '" + line + "': " + failure;
      return false;
    }
    frames_ += FramesOf(parsed[0]);
    if (runner_.Step(parsed[0], failure)) return true;
    failure = line + ": " + failure.substr(failure.find(": ") + 2);
    return false;
  }
  // One frame of waiting.
  void Frame() {
    ScenarioCommand wait;
    wait.kind = ScenarioCommand::Kind::WAIT;
    wait.seconds = dt_;
    std::string unused;
    runner_.Step(wait, unused);
    ++pending_;
    ++frames_;
  }
  void Flush() {
    if (pending_ > 0) lines_.push_back("wait " + Seconds(pending_, dt_));
    pending_ = 0;
  }
  void Note(const std::string& line) {
    Flush();
    lines_.push_back(line);
  }
  // Frames played since the last ResetFrames.
  int frames() const { return frames_; }
  void ResetFrames() { frames_ = 0; }
  const std::vector<std::string>& lines() const { return lines_; }
  double dt() const { return dt_; }

 private:
  int FramesOf(const ScenarioCommand& c) const {
    using K = ScenarioCommand::Kind;
    switch (c.kind) {
      case K::WAIT: return static_cast<int>(std::lround(c.seconds / dt_));
      case K::TAP: return 2;
      case K::SHOW: case K::PRESS: case K::RELEASE: case K::KEY_BACK: return 1;
      default: return 0;  // waits until something shows are counted only roughly; the prefix uses them
    }
  }

  ScenarioRunner& runner_;
  double dt_;
  std::vector<std::string> lines_;
  int pending_ = 0;
  int frames_ = 0;
};

// The flow's player: taps an answer once it has been tappable for a moment.
class Answerer {
 public:
  Answerer(std::vector<SweepAnswer> answers, double dt)
      : answers_(std::move(answers)), ready_(answers_.size(), 0), lastTap_(answers_.size(), -1000000),
        reaction_(static_cast<int>(std::lround(REACTION_SECONDS / dt))),
        patience_(static_cast<int>(std::lround(PATIENCE_SECONDS / dt))) {}

  // True when it tapped (then `failure` is set if the tap did not go through).
  bool Answer(Recorder& rec, std::string& failure) {
    for (size_t i = 0; i < answers_.size(); ++i) {
      ready_[i] = Tappable(answers_[i].yes) ? ready_[i] + 1 : 0;
      if (ready_[i] < reaction_ || rec.frames() - lastTap_[i] < patience_) continue;
      std::fill(ready_.begin(), ready_.end(), 0);
      lastTap_[i] = rec.frames();
      std::string path = answers_[i].yes;
      if (!answers_[i].no.empty() && yesLeft_-- <= 0) path = answers_[i].no;
      failure.clear();
      rec.Do("tap " + path, failure);
      return true;
    }
    return false;
  }

 private:
  std::vector<SweepAnswer> answers_;
  std::vector<int> ready_;
  std::vector<int> lastTap_;  // Recorder frames at its last tap
  int reaction_;
  int patience_;
  int yesLeft_ = YES_ANSWERS;
};

bool Holds(const SweepEnd& end) {
  for (const std::string& s : end.shown)
    if (!Shown(s)) return false;
  for (const std::string& h : end.hidden)
    if (Shown(h)) return false;
  for (const auto& [path, text] : end.texts) {
    const sph::Text* t = TextUnder(sph::UiTester::FindControl(path));
    if (!t || t->text != text) return false;
  }
  return !sph::AdNetwork::Showing().has_value();
}

int EndOnScreen(const SweepFlow& flow) {
  for (size_t i = 0; i < flow.ends.size(); ++i)
    if (Holds(flow.ends[i])) return static_cast<int>(i);
  return -1;
}

// What a player sees: the pages and dialogs of every flow's ends that are
// shown, the dialog's title, the ad on screen.
std::string Screen() {
  std::vector<std::string> names;
  auto add = [&](const std::string& n) {
    if (std::find(names.begin(), names.end(), n) == names.end() && Shown(n)) names.push_back(n);
  };
  for (const SweepFlow& f : SweepFlows())
    for (const SweepEnd& e : f.ends) {
      for (const std::string& s : e.shown) add(s);
      for (const std::string& h : e.hidden) add(h);
    }
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  for (const char* dialog : {"PopupDialog", "PageDialogOld"})
    if (Shown(dialog))
      if (const sph::Text* t = TextUnder(sph::UiTester::FindControl(std::string(dialog) + "/title")))
        out += " (" + std::string(dialog) + " \"" + t->text + "\")";
  if (auto ad = sph::AdNetwork::Showing())
    out += (out.empty() ? "" : ", ") + std::string("a ") + std::string(sph::AdFormatName(ad->format)) + " ad";
  return out.empty() ? "nothing shown" : out;
}

// Plays until the runner's home page can be tapped, passing its start screen.
bool ReachHome(Recorder& rec, std::string& failure) {
  Answerer start({{"PopupNewLoadingPanel/startBtn", ""}}, rec.dt());
  const int reaction = static_cast<int>(std::lround(REACTION_SECONDS / rec.dt()));
  const int limit = static_cast<int>(std::lround(HOME_SECONDS / rec.dt()));
  int ready = 0;
  for (int i = 0; i < limit; ++i) {
    ready = Tappable("PlayPanel") && !Shown("PopupNewLoadingPanel") ? ready + 1 : 0;
    if (ready >= reaction) return true;
    if (start.Answer(rec, failure)) {
      if (!failure.empty()) return false;
      continue;
    }
    rec.Frame();
  }
  failure = "the runner's home page could not be tapped within " + Seconds(limit, rec.dt()) + " s";
  return false;
}

int Rewards(const std::string& slot) {
  int n = 0;
  for (const sph::AdLoggedEvent& e : sph::AdNetwork::LoggedEvents())
    if (e.event == "reward" && (slot.empty() || e.slot == slot)) ++n;
  return n;
}

void WriteScript(const std::string& path, const SweepFlow& flow, const std::string& caseText,
                 const std::string& verdict, const Recorder& rec) {
  if (path.empty()) return;
  std::ofstream out(path);
  out << "# Fault sweep run " << caseText << ": " << (verdict.empty() ? "passes" : verdict) << "\n";
  out << "# Played from an empty store with --seed 7 (as every scenario test).\n";
  out << "# sphaera: " << flow.args << "\n";
  for (const std::string& l : rec.lines()) out << l << "\n";
}

}  // namespace

bool ParseSweepCase(const std::string& text, SweepCaseId& out, std::string& error) {
  const size_t a = text.find('/');
  const size_t b = a == std::string::npos ? a : text.find('/', a + 1);
  out = {};
  out.flow = text.substr(0, a);
  out.fault = a == std::string::npos ? "" : text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
  if (!FindSweepFlow(out.flow)) {
    error = "no flow '" + out.flow + "'";
    return false;
  }
  if (out.fault == "none" && b == std::string::npos) return true;
  if (!FindSweepFault(out.fault) || b == std::string::npos) {
    error = "expected FLOW/FAULT/FRAME or FLOW/none, found '" + text + "'";
    return false;
  }
  const std::string frame = text.substr(b + 1);
  if (frame.empty() || frame.find_first_not_of("0123456789") != std::string::npos || frame.size() > 6) {
    error = "the frame must be a whole number, found '" + frame + "'";
    return false;
  }
  out.frame = std::stoi(frame);
  return true;
}

int RunSweepCase(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input, const sph::LogCapture& log,
                 const std::string& caseText, const std::string& scriptOut) {
  SweepCaseId caseId;
  std::string error;
  if (!ParseSweepCase(caseText, caseId, error)) {
    std::fprintf(stderr, "sphaera: --sweep-case: %s\n", error.c_str());
    return 2;
  }
  const SweepFlow& flow = *FindSweepFlow(caseId.flow);
  const SweepFault* fault = FindSweepFault(caseId.fault);
  ScenarioRunner runner(engine, dt, std::move(input), log);
  Recorder rec(runner, dt);
  auto frames = [dt](double seconds) { return static_cast<int>(std::lround(seconds / dt)); };

  std::string failure;
  for (const std::string& line : flow.prefix) {
    const bool ok = line == "home" ? ReachHome(rec, failure) : rec.Do(line, failure);
    if (!ok) {
      WriteScript(scriptOut, flow, caseText, "the way to the flow failed", rec);
      std::printf("sweep-run ERROR the way to the flow failed: %s\n", failure.c_str());
      return 2;
    }
  }
  SweepObservation seen;
  seen.goldBefore = sph::Prefs::GetInt("GOLD", 0);
  seen.levelBefore = sph::Prefs::GetInt("LEVEL", 1);
  const int rewardsBefore = Rewards(flow.slot);
  rec.Note("# the flow starts");
  for (const std::string& line : flow.start)
    if (!rec.Do(line, failure)) {
      WriteScript(scriptOut, flow, caseText, "the flow's start failed", rec);
      std::printf("sweep-run ERROR the flow's start failed: %s\n", failure.c_str());
      return 2;
    }
  rec.ResetFrames();

  bool injected = fault == nullptr, cleared = fault == nullptr;
  const int clearAt = fault ? caseId.frame + frames(fault->seconds) : 0;
  int clearedAt = 0, held = 0, end = -1, settledAt = 0;
  std::string tapFailure;
  Answerer player(flow.answers, dt);
  while (true) {
    if (!injected && rec.frames() >= caseId.frame) {
      rec.Note("# the fault: " + fault->name);
      rec.Do(fault->inject, failure);
      injected = true;
    }
    if (injected && !cleared && rec.frames() >= clearAt) {
      rec.Do(fault->clear, failure);
      cleared = true;
      clearedAt = rec.frames();
    }
    if (cleared) {
      const int now = EndOnScreen(flow);
      if (now >= 0 && now == end) {
        if (++held >= frames(HOLD_SECONDS)) break;
      } else {
        end = now;
        held = now >= 0 ? 1 : 0;
        settledAt = rec.frames();
      }
      if (rec.frames() - clearedAt > frames(BOUND_SECONDS)) break;
    }
    if (GameManager::quitRequested) break;
    if (player.Answer(rec, tapFailure)) {
      if (!tapFailure.empty()) break;
      continue;
    }
    rec.Frame();
  }

  seen.settled = tapFailure.empty() && end >= 0 && held >= frames(HOLD_SECONDS);
  seen.screen = tapFailure.empty() ? Screen() : "a control the player could not tap: " + tapFailure;
  seen.secondsToSettle = (settledAt - clearedAt) * dt;
  seen.goldAfter = sph::Prefs::GetInt("GOLD", 0);
  seen.levelAfter = sph::Prefs::GetInt("LEVEL", 1);
  seen.rewardsEarned = Rewards(flow.slot) - rewardsBefore;

  // The expectations the oracle checks, as lines that fail where it fails.
  const SweepEnd& shownEnd = flow.ends[end >= 0 ? static_cast<size_t>(end) : 0];
  rec.Note("# the flow's end, and what it paid");
  for (const std::string& s : shownEnd.shown) rec.Note("expect shown " + s);
  for (const std::string& h : shownEnd.hidden) rec.Note("expect hidden " + h);
  for (const auto& [path, text] : shownEnd.texts) rec.Note("expect text " + path + " " + text);
  rec.Note("expect ad none");
  const bool rewarded = seen.rewardsEarned > 0;
  const int gold = seen.goldBefore + (rewarded ? flow.pays.goldIfRewarded : flow.pays.goldOtherwise);
  if (gold != 0 || sph::Prefs::HasKey("GOLD")) rec.Note("expect pref GOLD " + std::to_string(gold));
  const int level = seen.levelBefore + (rewarded ? flow.pays.levelIfRewarded : flow.pays.levelOtherwise);
  rec.Note("expect pref LEVEL " + std::to_string(level));
  seen.nextRun = true;
  if (seen.settled && gold == seen.goldAfter && level == seen.levelAfter) {
    if (!shownEnd.next.empty()) rec.Note("# the player goes on");
    for (const std::string& line : shownEnd.next)
      if (!rec.Do(line, failure)) {
        seen.nextRun = false;
        seen.nextRunProblem = failure;
        break;
      }
  }

  const std::string verdict = JudgeSweepRun(flow.pays, seen);
  WriteScript(scriptOut, flow, caseText, verdict, rec);
  if (verdict.empty()) {
    std::printf("sweep-run PASS settled %.3f frames %d\n", seen.secondsToSettle, settledAt);
    return 0;
  }
  std::printf("sweep-run FAIL %s\n", verdict.c_str());
  return 1;
}

}  // namespace sph_app
