#pragma once
// A per-engine list of what the media facilities did (sounds started and
// stopped, effects played, animation events fired, vibrations), kept for
// tests and scenario checks, plus listeners the front end subscribes to so it
// can make each entry audible or visible.
//
// Every entry type carries `frame` (Time::frameCount() when it happened) and
// `time` (game seconds, Time::time()). The list keeps the newest `Capacity()`
// entries so a long session cannot grow it without bound; `Dropped()` says how
// many older ones were let go.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace sph {

// The engine's system of type T, created on first use.
template <class T>
T& EnsureSystem(Engine& engine) {
  if (T* s = engine.GetSystem<T>()) return *s;
  return *engine.AddSystem<T>();
}

template <class Entry>
class EventRecord : public EngineSystem {
 public:
  using Listener = std::function<void(const Entry&)>;
  static constexpr size_t DEFAULT_CAPACITY = 100000;

  void Add(const Entry& entry) {
    if (capacity_ == 0) {
      ++dropped_;
    } else {
      if (entries_.size() >= capacity_) {
        entries_.pop_front();
        ++dropped_;
      }
      entries_.push_back(entry);
    }
    // A listener may subscribe or unsubscribe while it is told; walk a copy
    // of the handles and skip the ones that went away meanwhile.
    std::vector<int> handles;
    handles.reserve(listeners_.size());
    for (const auto& l : listeners_) handles.push_back(l.first);
    for (int h : handles) {
      for (const auto& l : listeners_) {
        if (l.first == h) {
          Listener copy = l.second;
          copy(entry);
          break;
        }
      }
    }
  }

  const std::deque<Entry>& Entries() const { return entries_; }
  template <class Pred>
  size_t Count(Pred pred) const {
    size_t n = 0;
    for (const auto& e : entries_)
      if (pred(e)) ++n;
    return n;
  }
  void Clear() {
    entries_.clear();
    dropped_ = 0;
  }
  size_t Capacity() const { return capacity_; }
  void SetCapacity(size_t capacity) {
    capacity_ = capacity;
    while (entries_.size() > capacity_) {
      entries_.pop_front();
      ++dropped_;
    }
  }
  size_t Dropped() const { return dropped_; }

  // Returns a handle for Unsubscribe; handles are never reused.
  int Subscribe(Listener listener) {
    listeners_.emplace_back(nextHandle_, std::move(listener));
    return nextHandle_++;
  }
  void Unsubscribe(int handle) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == handle) {
        listeners_.erase(it);
        return;
      }
    }
  }

 private:
  std::deque<Entry> entries_;
  std::vector<std::pair<int, Listener>> listeners_;
  size_t capacity_ = DEFAULT_CAPACITY;
  size_t dropped_ = 0;
  int nextHandle_ = 1;
};

}  // namespace sph
