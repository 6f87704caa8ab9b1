#pragma once
// A list of listeners that a control calls when something happens to it
// (a button's click, a slider's new value). Listeners run in the order they
// were added. A listener may add or remove listeners, or destroy the control,
// while the event runs: the call works on the list as it was when it began.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sph {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a handle for RemoveListener; an empty function is not added
  // (calling it would throw) and gets handle 0.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    const int id = nextId_++;
    entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  bool RemoveListener(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    // Copies keep each listener alive even if the owner of this event goes away mid-call.
    std::vector<std::shared_ptr<Listener>> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_) snapshot.push_back(e.fn);
    for (const auto& fn : snapshot) (*fn)(args...);
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace sph
