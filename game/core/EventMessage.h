#pragma once
// The message of a bus event: a small dictionary from text keys to 32-bit
// integers or booleans, kept in insertion order. Messages travel by shared
// pointer so that a handler forwarding its message to a later event passes
// the same object on, and a key added on the way is seen by later listeners.
// A null EventMessagePtr means "no message" (many events carry none).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class EventMessage {
 public:
  using Value = std::variant<int32_t, bool>;

  // Sets or replaces a value; a replaced key keeps its place in the order.
  void SetInt(std::string_view key, int32_t value) { Set(key, Value(value)); }
  void SetBool(std::string_view key, bool value) { Set(key, Value(value)); }

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The value under `key` if it holds that type; nullopt when absent or of the other type.
  std::optional<int32_t> TryGetInt(std::string_view key) const { return TryGet<int32_t>(key); }
  std::optional<bool> TryGetBool(std::string_view key) const { return TryGet<bool>(key); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const { return TryGetInt(key).value_or(fallback); }
  bool GetBool(std::string_view key, bool fallback = false) const { return TryGetBool(key).value_or(fallback); }

  bool Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  size_t Size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, Value>>& Entries() const { return entries_; }

 private:
  void Set(std::string_view key, Value value) {
    for (auto& [k, v] : entries_) {
      if (k == key) {
        v = value;
        return;
      }
    }
    entries_.emplace_back(std::string(key), value);
  }
  const Value* Find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
      if (k == key) return &v;
    return nullptr;
  }
  template <class T>
  std::optional<T> TryGet(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
    return std::get<T>(*v);
  }

  std::vector<std::pair<std::string, Value>> entries_;
};

using EventMessagePtr = std::shared_ptr<EventMessage>;

inline EventMessagePtr MakeEventMessage() { return std::make_shared<EventMessage>(); }
