#pragma once
// The autopilot of `--bot`: plays the runner the way a player would, through
// the pointer and the interface only. It taps the play area on the home
// page, keeps the finger down during the run and slides it so the ball heads
// for the nearest roadside ball of its own value while keeping clear of saws
// and stones and staying on the pipes, and taps through the result pages
// (plain "Next" after a win, "No" on the fail dialog, "Later" on rate-us).
#include <functional>
#include <memory>
#include <string>

#include "platform/Random.h"

namespace sph {
class Engine;
class ScriptedInput;
}  // namespace sph

namespace sph_app {

struct BotLevelResult {
  int level = 0;
  int course = 0;
  bool won = false;
  int ballValue = 0;
  int gold = 0;
  double seconds = 0;  // game seconds from the run's first rolling frame to its result
};

class Bot {
 public:
  static constexpr double HOME_WAIT_SECONDS = 2.2;   // a player watches the preview flight first
  static constexpr double LEVEL_LIMIT_SECONDS = 400; // game seconds; a level taking longer is stuck

  static constexpr double AIM_HOLD_SECONDS = 0.5;  // game seconds one aim error lasts

  Bot(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input);

  // A player's imperfect hand: when above 0, every AIM_HOLD_SECONDS the
  // lateral the bot steers for is off by a new error in −aimError …
  // aimError (scene units, triangular around 0), drawn from a generator
  // seeded from the game's seeded random numbers. 0 (the default) steers
  // exactly and draws nothing. Set before Play or the first Drive.
  void SetAimError(float units);

  // Plays until `levels` results were reported (each passed to `onResult`).
  // False with `error` set when a level gets stuck or the scene lacks what
  // the bot needs.
  bool Play(int levels, const std::function<void(const BotLevelResult&)>& onResult, std::string& error);

  // For a host that runs the frames itself (the window): decides this
  // frame's input only, queued on the bot's input for the next frame. Taps
  // are a press at the button's centre and a release a frame later.
  void Drive();

  // The lateral position (the holder's local y, −7 … 7) the bot steers for now.
  float ChooseLateral() const;

 private:
  void Frame();
  void Steer();
  void LiftFinger();
  float AimOffset();
  // Queues a press on a shown, interactable button; false when there is none.
  bool QueueTap(const std::string& path);

  sph::Engine& engine_;
  double dt_;
  std::shared_ptr<sph::ScriptedInput> input_;
  bool fingerDown_ = false;
  float pressX_ = 0;        // screen pixels where the finger went down
  float pressLateral_ = 0;  // the holder's lateral position then
  // Drive(): a tap's release is due next frame; frames to wait after a tap
  // so a closing page is not tapped again; game time the home page showed.
  bool releaseDue_ = false;
  int tapCooldown_ = 0;
  double homeSince_ = -1;
  float aimError_ = 0;
  sph::RandomGenerator aimRandom_;
  float aimOffset_ = 0;
  double aimUntil_ = -1;  // game time the current aim error ends
};

std::string FormatResult(const BotLevelResult& r);

}  // namespace sph_app
