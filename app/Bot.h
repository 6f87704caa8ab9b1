#pragma once
// The autopilot of `--bot`: plays the game the way a player would, through
// the pointer and the interface only. It taps the play area on the home
// page, keeps the finger down during the run and slides it so the ball heads
// for the nearest roadside ball of its own value while keeping clear of saws
// and stones and staying on the pipes, and answers every page the run leads
// to: on the fail dialog it takes the skip offer when a skip ad is ready and
// declines otherwise; after a win it asks for triple gold on even levels (once
// a level) and takes plain "Next" otherwise; it declines every ad dialog
// ("Ads error", time-outs, "Show ads error") and closes rate-us with "Later".
//
// In the follow scene (level 1) it taps the home page, steers the ball on
// its spline toward balls of its own value and around obstacles and water
// (see FollowPilot), answers the fail dialog the same way and takes plain
// "Next" on the finish page; the level ends when the scene hands over to
// "MainScene", or when the home page shows again after a retry.
//
// In the second scene it taps the home page's play, steers the same way
// (see SecondPilot), takes the skip ("yes") on the fail dialog, and "Next"
// on the level-up page; the level ends when the scene hands over to
// "MainScene".
//
// Whenever the runner opens it waits on its start screen for the Start
// button and taps it once.
//
// A level ends when its home page shows again after its run: then the bot
// reports what the level paid (the stored gold then less the gold when it
// began), so a run's printed lines add up to its gold. Each line names the
// scene the level was played in.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Random.h"

class Player;

namespace sph {
class Component;
class Engine;
class GameObject;
class ScriptedInput;
}  // namespace sph

namespace sph_app {

struct BotLevelResult {
  std::string scene;  // where the level was played
  int level = 0;
  int course = 0;
  bool won = false;
  bool skipped = false;  // lost, then skipped by a rewarded ad
  int ballValue = 0;     // the ball when the run stopped
  int gold = 0;          // stored gold after the level
  int paid = 0;          // gold the level paid
  double seconds = 0;    // game seconds from the run's first rolling frame to its result
  std::string fault;     // soak play: the fault the level was played under
};

class Bot {
 public:
  static constexpr double HOME_WAIT_SECONDS = 2.2;   // a player watches the preview flight first
  // Real seconds (game time stands still behind a full-screen ad); a level
  // taking longer is stuck.
  static constexpr double LEVEL_LIMIT_SECONDS = 600;

  static constexpr double AIM_HOLD_SECONDS = 0.5;  // game seconds one aim error lasts

  Bot(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input);

  // A player's imperfect hand: when above 0, every AIM_HOLD_SECONDS the
  // lateral the bot steers for is off by a new error in −aimError …
  // aimError (scene units, triangular around 0), drawn from a generator
  // seeded from the game's seeded random numbers. 0 (the default) steers
  // exactly and draws nothing. Set before Play or the first Drive.
  void SetAimError(float units);

  // Soak play: before each level a fault of the ad network or the app is
  // drawn from a generator seeded with `seed` — ads always, never or half
  // filled, closed early, failing to show, the network gone, or the app sent
  // to the background for a few seconds in the middle of the run — and the
  // level's result names it (BotLevelResult::fault).
  void SetAdFaults(uint64_t seed);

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
  // With the run stopped: the button to tap now ("" for none yet).
  std::string ChooseTap();
  // Bookkeeping after a runner button `tap` was pressed.
  void NoteTap(const std::string& tap);
  std::string ChooseFollowTap();
  void SteerFollow();
  // Keeps the finger down and slides it so the holder's lateral position
  // (now `lateral`) heads for `want` (both scene units).
  void SteerTrack(float lateral, float want);
  std::string ChooseSecondTap();
  // One step of Play in the second scene; true when a level was reported.
  bool PlaySecond(BotLevelResult& current, bool& ran, int& goldAtStart,
                  const std::function<void(const BotLevelResult&)>& onResult);
  // One step of Play in the follow scene; true when a level was reported.
  bool PlayFollow(BotLevelResult& current, bool& ran, int& goldAtStart,
                  const std::function<void(const BotLevelResult&)>& onResult);
  void Report(BotLevelResult& current, bool& ran, int& goldAtStart,
              const std::function<void(const BotLevelResult&)>& onResult);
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
  // Game seconds the follow ball started rolling and stopped (-1: not yet).
  double followRunStart_ = -1, followRunEnd_ = -1;  // the run of the follow or the second scene
  // The level whose result page asked for triple gold already.
  int tripleTriedLevel_ = -1;
  // The runner's start screen that took its tap (a new scene builds a new one).
  sph::Ref<sph::GameObject> startTappedOn_;
  // The course ChooseLateral read last (looked up again once it is gone).
  mutable sph::Ref<sph::GameObject> courseSeen_;
  // What ChooseLateral reads of that course that does not move: gathered
  // again when another course (or centreline) is read, anything was made
  // since, or the course or one of its groups moved. The road, the pipes and
  // the waypoints are laid once with the course and never moved on their own.
  struct CourseView {
    sph::Ref<sph::GameObject> course;
    sph::Ref<sph::Component> wayPoint;  // the player's centreline list
    uint64_t made = 0;                  // Object::CreatedCount() then
    std::array<uint64_t, 4> stamps{};   // change stamps: course, road, pipes, waypoints
    std::vector<glm::vec3> line;        // the centreline's points
    bool lineForward = true;            // their z never decreases
    std::vector<sph::Ref<sph::GameObject>> obstacles;  // hierarchy order
    sph::Ref<sph::GameObject> balls;                   // "EnemyList"
    struct Pipe { float lateral, from, to; };
    std::vector<Pipe> pipes;
    // A road box: where it is along z, how far it reaches, and the parts of
    // its world-to-local matrix that carry a road sample (x, 0, z).
    struct Box { float z, reach, ax, az, cx, cz, dx, dz, halfX, halfZ; };
    std::vector<Box> road;
    bool hasRoad = false;
  };
  mutable CourseView view_;
  // Fills view_ for `course` (may be null) and the player `p`.
  void ReadCourse(sph::GameObject* course, const Player& p) const;
  // Soak play (SetAdFaults).
  void DrawFault(BotLevelResult& level);
  void PauseMidRun();
  bool faults_ = false;
  sph::RandomGenerator faultRandom_;
  bool pauseDue_ = false;  // this level's run goes to the background once
  float aimError_ = 0;
  sph::RandomGenerator aimRandom_;
  float aimOffset_ = 0;
  double aimUntil_ = -1;  // game time the current aim error ends
};

std::string FormatResult(const BotLevelResult& r);

}  // namespace sph_app
