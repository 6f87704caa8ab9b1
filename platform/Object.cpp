#include "platform/Object.h"

#include <vector>

namespace sph {

namespace detail {
ObjectSlots g_objectSlots;
}  // namespace detail

namespace {

using SlotEntry = detail::ObjectSlot;

struct Registry {
  std::vector<SlotEntry> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextId = 1;
  size_t live = 0;
};

// Never destroyed: objects that outlive main's statics still retire into it,
// and handles resolve through g_objectSlots up to the last moment.
Registry& Reg() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
    detail::g_objectSlots = {r.slots.data(), static_cast<uint32_t>(r.slots.size())};
  } else {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
  }
  r.slots[slot_].object = this;
  generation_ = r.slots[slot_].generation;
  instanceId_ = r.nextId++;
  ++r.live;
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (retired_) return;
  retired_ = true;
  Registry& r = Reg();
  SlotEntry& e = r.slots[slot_];
  e.object = nullptr;
  if (++e.generation == 0) e.generation = 1;  // 0 stays reserved for "empty"
  r.freeSlots.push_back(slot_);
  --r.live;
}

size_t Object::LiveCount() { return Reg().live; }

uint64_t Object::CreatedCount() { return Reg().nextId - 1; }

}  // namespace sph
