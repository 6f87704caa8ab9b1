#pragma once
// What the animation players of the current engine did: clips started,
// stopped and finished, animator states entered, and events fired.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace sph {

class Engine;

enum class AnimationEventKind {
  PLAY,   // an Animation clip started
  STOP,   // an Animation clip stopped by a call
  END,    // an Animation clip without loop reached its end
  STATE,  // an Animator entered a state (`clip` holds the state name)
  EVENT,  // an animation event was fired (`function` holds the method name)
};

struct AnimationRecordEntry {
  uint64_t frame = 0;
  double time = 0.0;  // game seconds
  std::string object;
  std::string clip;      // clip or state name
  std::string function;  // EVENT only
  std::string parameter; // EVENT only: the event's text parameter
  AnimationEventKind kind = AnimationEventKind::PLAY;
};

const char* ToString(AnimationEventKind kind);

class AnimationRecord {
 public:
  using Listener = std::function<void(const AnimationRecordEntry&)>;
  static const std::deque<AnimationRecordEntry>& Entries();
  // Entries of this kind on objects with this name; `name` matches the clip
  // or state, or for EVENT the method (empty matches any).
  static size_t Count(std::string_view object, AnimationEventKind kind, std::string_view name = {});
  static void Clear();
  static int Subscribe(Listener listener);
  static void Unsubscribe(int handle);
  static void Add(Engine& engine, const AnimationRecordEntry& entry);
  // Builds and adds an entry stamped with the current frame and time.
  static void Note(Engine& engine, std::string object, AnimationEventKind kind, std::string clip,
                   std::string function = {}, std::string parameter = {});
};

}  // namespace sph
