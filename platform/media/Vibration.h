#pragma once
// The phone's vibration motor. Calls are recorded (tests read "one short
// vibration on the merge") and told to listeners (the desktop front end may
// shake the window). Whether the device vibrates at all is the facility's
// own on/off (`SetEnabled`; off models a phone without a motor or with
// system haptics off): calls made while it is off are recorded as not
// delivered. The game's own vibration setting lives in its haptics manager,
// which checks it before calling here.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace sph {

enum class VibrationKind {
  INIT,     // the facility was set up
  VIBRATE,  // a buzz of `milliseconds`
  POP,      // a short tap
  PEEK,     // a slightly longer tap
  NOPE,     // three short taps
  CANCEL,   // a running buzz was cut short
};

struct VibrationEvent {
  uint64_t frame = 0;
  double time = 0.0;  // game seconds
  VibrationKind kind = VibrationKind::VIBRATE;
  int milliseconds = 0;  // motor-on time asked for (0 for INIT and CANCEL)
  bool delivered = true; // false when the facility was off
};

const char* ToString(VibrationKind kind);

class Vibration {
 public:
  static constexpr int POP_MILLISECONDS = 50;
  static constexpr int PEEK_MILLISECONDS = 100;
  static constexpr int NOPE_MILLISECONDS = 3 * 50;
  // Handheld::Vibrate's buzz: about 0.4 s, the platform's default.
  static constexpr int DEFAULT_MILLISECONDS = 400;
  // Longest single buzz; longer requests are cut to it.
  static constexpr int MAX_MILLISECONDS = 5000;

  // Idempotent; recorded each time it is called.
  static void Init();
  static bool IsInitialized();
  // A buzz of `milliseconds` (cut to MAX_MILLISECONDS). Zero or negative
  // asks for nothing: a warning line and no entry.
  static void Vibrate(int milliseconds);
  static void VibratePop();
  static void VibratePeek();
  static void VibrateNope();
  static void Cancel();

  // The device's on/off (on by default).
  static bool IsEnabled();
  static void SetEnabled(bool on);
  static bool HasVibrator() { return IsEnabled(); }

  // The current engine's record.
  static const std::deque<VibrationEvent>& Entries();
  static size_t Count(VibrationKind kind);
  // Entries that made the device buzz (VIBRATE, POP, PEEK, NOPE, delivered).
  static size_t Buzzes();
  static void Clear();
  using Listener = std::function<void(const VibrationEvent&)>;
  static int Subscribe(Listener listener);
  static void Unsubscribe(int handle);
};

// The engine-style one-call buzz.
class Handheld {
 public:
  static void Vibrate();
};

}  // namespace sph
