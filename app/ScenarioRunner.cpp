#include "app/ScenarioRunner.h"

#include <charconv>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTester.h"

namespace sph_app {

namespace {

glm::vec2 Pixels(glm::vec2 fraction) {
  return {fraction.x * static_cast<float>(sph::Screen::width()), fraction.y * static_cast<float>(sph::Screen::height())};
}

bool AsInt(const std::string& s, int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

ScenarioRunner::ScenarioRunner(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input,
                               const sph::LogCapture& log)
    : engine_(engine), dt_(dt), input_(std::move(input)), log_(log) {
  engine_.SetInputSource(input_);
}

void ScenarioRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.Frame(dt_);
}

int ScenarioRunner::FramesFor(double seconds) const { return static_cast<int>(std::lround(seconds / dt_)); }

bool ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands, std::string& failure) {
  for (const ScenarioCommand& c : commands) {
    if (!Step(c, failure)) return false;
    if (quit_) break;
  }
  return true;
}

bool ScenarioRunner::Step(const ScenarioCommand& c, std::string& failure) {
  using K = ScenarioCommand::Kind;
  auto fail = [&](const std::string& what) {
    failure = "line " + std::to_string(c.line) + ": " + what;
    return false;
  };
  switch (c.kind) {
    case K::WAIT:
      Frames(FramesFor(c.seconds));
      return true;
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
    case K::PRESS:
      input_->Press(Pixels(c.from));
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
      for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        input_->MoveTo(Pixels(c.from + (c.to - c.from) * t));
        Frames(1);
      }
      return true;
    }
    case K::RELEASE:
      input_->Release();
      held_ = false;
      Frames(1);
      return true;
    case K::KEY_BACK:
      input_->Back();
      Frames(1);
      return true;
    case K::SET: {
      int32_t v = 0;
      if (AsInt(c.value, v))
        sph::Prefs::SetInt(c.name, v);
      else
        sph::Prefs::SetString(c.name, c.value);
      return true;
    }
    case K::EXPECT_PREF: {
      if (!sph::Prefs::HasKey(c.name)) return fail("expected " + c.name + " = " + c.value + ", found no such key");
      const std::string marker = "\x01";
      std::string text = sph::Prefs::GetString(c.name, marker);
      std::string found = text == marker ? std::to_string(sph::Prefs::GetInt(c.name)) : text;
      if (found != c.value) return fail("expected " + c.name + " = " + c.value + ", found " + found);
      return true;
    }
    case K::EXPECT_SHOWN:
    case K::EXPECT_HIDDEN: {
      sph::GameObject* o = sph::UiTester::FindControl(c.name);
      bool shown = o && o->activeInHierarchy();
      bool want = c.kind == K::EXPECT_SHOWN;
      if (shown != want)
        return fail("expected " + c.name + (want ? " shown" : " hidden") + ", found it " +
                    (o ? (shown ? "shown" : "hidden") : "missing"));
      return true;
    }
    case K::EXPECT_LOG:
      if (!log_.Contains(c.name)) {
        std::string last = log_.Lines().empty() ? "(no lines)" : log_.Lines().back().text;
        return fail("expected a log line containing \"" + c.name + "\", found none (last: " + last + ")");
      }
      return true;
    case K::QUIT:
      quit_ = true;
      return true;
  }
  return true;
}

}  // namespace sph_app
