#pragma once
// Plays a parsed scenario against the running game, frame by frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"

namespace sph {
class Engine;
class ScriptedInput;
class LogCapture;
class GameObject;
class Text;
}  // namespace sph

namespace sph_app {

// The Text of `o`, or of the first object below it that has one (null when none).
sph::Text* TextUnder(sph::GameObject* o);

class ScenarioRunner {
 public:
  // `dt`: seconds of game time per frame. `log` collects the lines that
  // `expect log` searches (from before the scene was loaded on).
  ScenarioRunner(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input, const sph::LogCapture& log);

  // Runs the commands in order. True when all passed (or `quit` was reached);
  // otherwise `failure` reads "line N: expected …, found …".
  bool Run(const std::vector<ScenarioCommand>& commands, std::string& failure);
  // One command; false with `failure` set when it fails.
  bool Step(const ScenarioCommand& c, std::string& failure);
  bool Quit() const { return quit_; }

  // Saves the frame on screen to a PNG file; false with the reason. Only a
  // run with a window sets it: without it a script that takes shots is
  // refused before its first line runs.
  std::function<bool(const std::string& path, std::string& error)> shot;

 private:
  void Frames(int n);
  int FramesFor(double seconds) const;

  sph::Engine& engine_;
  double dt_;
  std::shared_ptr<sph::ScriptedInput> input_;
  const sph::LogCapture& log_;
  bool held_ = false;
  bool quit_ = false;
};

}  // namespace sph_app
