#include "platform/Object.h"

#include <vector>

namespace sph {
namespace {

struct SlotEntry {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<SlotEntry> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextId = 1;
  size_t live = 0;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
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

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  Registry& r = Reg();
  if (slot >= r.slots.size()) return nullptr;
  const SlotEntry& e = r.slots[slot];
  return e.generation == generation ? e.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

uint64_t Object::CreatedCount() { return Reg().nextId - 1; }

}  // namespace sph
