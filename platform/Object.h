#pragma once
// Base of everything that lives in a scene (objects and components), and the
// checked handle Ref<T> that other code keeps instead of a raw pointer.
//
// Every Object owns a slot in a process-wide table. A slot carries a
// generation that is bumped when the object dies, so a Ref taken earlier
// reads as empty afterwards instead of dangling (index + generation, the way
// physics engines hand out body ids).
#include <cstdint>
#include <string>

namespace sph {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the life of the process; never reused.
  uint64_t InstanceId() const { return instanceId_; }

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

  // Resolves a slot/generation pair to a live object, or nullptr. Inline:
  // every handle read in a frame goes through here.
  static Object* Resolve(uint32_t slot, uint32_t generation);

  // Number of objects alive in the process (tests use it to find leaks).
  static size_t LiveCount();
  // Objects made since the program started; a cache of what a part of the
  // scene holds can tell from it that nothing new was made.
  static uint64_t CreatedCount();

 protected:
  Object();
  // Ends the object's life for every handle at once while its memory stays
  // valid until the owner frees it (the engine frees destroyed objects at the
  // end of the frame, so code still running inside one of their hooks is safe).
  void Retire();

 private:
  bool retired_ = false;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  uint64_t instanceId_ = 0;
};

namespace detail {
// The process-wide slot table, laid open so Resolve is a bounds check and a
// load; only Object.cpp writes it (the view below follows the table's storage).
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  uint32_t count = 0;
};
extern ObjectSlots g_objectSlots;
}  // namespace detail

inline Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  const detail::ObjectSlots& t = detail::g_objectSlots;
  if (slot >= t.count) return nullptr;
  const detail::ObjectSlot& e = t.data[slot];
  return e.generation == generation ? e.object : nullptr;
}

// A handle that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, Ref<T> r = ptr
    if (target) {
      slot_ = static_cast<const Object*>(target)->Slot();
      generation_ = static_cast<const Object*>(target)->Generation();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace sph
